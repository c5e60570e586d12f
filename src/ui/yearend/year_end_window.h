// "Cierre y apertura de ejercicio...": the year end as one guided sequence from the new
// year's exercise: the year that ends (from the list of exercises), the closing entry's
// type and options, "Revisar" to see every check, "Comenzar" to close that year and open
// this one; the checks' findings or the summary are shown below.
#pragma once

#include "core/common/interaction.h"
#include "core/exercise/exercise_services.h"

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace zorv {
class ExerciseContext;
struct YearEndWalkRequest;
} // namespace zorv

namespace zorv::ui {

class CodeField;

class YearEndWindow : public QDialog {
    Q_OBJECT
public:
    YearEndWindow(ExerciseContext& context, Interaction& ui, QString password,
                  QWidget* parent = nullptr);

    QListWidget* exercises() const { return m_list; }
    CodeField* typeField() const { return m_type; }
    QCheckBox* withoutInflation() const { return m_withoutInflation; }
    QPlainTextEdit* findings() const { return m_findings; }

public slots:
    void review();
    void start();

private:
    // Runs `step` on the walk over the chosen year; false when it could not be opened.
    template <typename Step> bool onWalk(Step&& step);
    YearEndWalkRequest request() const;

    ExerciseContext& m_context;
    ExerciseServices m_services;
    Interaction& m_ui;
    QString m_password;
    QListWidget* m_list;
    CodeField* m_type;
    QCheckBox* m_grouping;
    QCheckBox* m_withoutInflation;
    QPlainTextEdit* m_findings;
};

} // namespace zorv::ui
