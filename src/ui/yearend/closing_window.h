// The closing entry window ("Asiento de cierre"): the entry type to use (F1 its lookup,
// Insert the entry types window), the option to build it from the grouping entries, and
// Start, which runs the closing entry service and shows what it says.
#pragma once

#include "core/common/interaction.h"
#include "core/common/picker_texts.h"
#include "core/exercise/exercise_services.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QPushButton;

namespace zorv {
class ExerciseContext;
struct YearEndOutcome;
} // namespace zorv

namespace zorv::ui {

class CodeField;

class ClosingWindow : public QDialog {
    Q_OBJECT
public:
    // `openEntryTypes` shows the entry types window modally (Insert in the type field).
    ClosingWindow(ExerciseContext& context, Interaction& ui,
                  std::function<void(QWidget*)> openEntryTypes = {}, QWidget* parent = nullptr);

    CodeField* typeField() const { return m_type; }
    QCheckBox* groupingOption() const { return m_grouping; }
    QPushButton* startButton() const { return m_start; }

public slots:
    void start();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Leaving the type field: a blank one clears the name; an unknown one is refused,
    // blanked and keeps the focus. True when the field holds a known type or is blank.
    bool checkType();
    void show(const YearEndOutcome& outcome);

    ExerciseServices m_services;
    Interaction& m_ui;
    PickerTexts* m_texts;
    std::function<void(QWidget*)> m_openEntryTypes;
    CodeField* m_type;
    QCheckBox* m_grouping;
    QPushButton* m_start;
};

} // namespace zorv::ui
