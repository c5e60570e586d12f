// frmGenerarAgrupados, "Generar / Eliminar Asientos Agrupadores": generate grouping entries
// for a period or month by month, or delete them, for every grouping type or one; the work
// is GroupingEntries', the window gathers the choice and shows what came back.
#pragma once

#include "core/common/picker_texts.h"
#include "core/exercise/exercise_services.h"
#include "core/journal/grouping_entries.h"

#include "ui/widgets/operation_window.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace zorv::ui {

class CodeField;
class DateField;

class GroupingWindow : public OperationWindow {
    Q_OBJECT
public:
    // The period opens on the exercise's first and last day, the generation date on today.
    GroupingWindow(const ExerciseServices& services, Interaction& ui, PickerTexts* texts,
                   QWidget* parent = nullptr);

    QRadioButton* generateOption() const { return m_generate; }
    QRadioButton* deleteOption() const { return m_delete; }
    QCheckBox* monthlyBox() const { return m_monthly; }
    QCheckBox* allTypesBox() const { return m_allTypes; }
    CodeField* typeField() const { return m_type; }
    DateField* generationDate() const { return m_date; }
    QLineEdit* detailField() const { return m_detail; }
    DateField* fromDate() const { return m_from; }
    DateField* toDate() const { return m_to; }

    // The accept button: delete, monthly generation or generation for the period.
    void start() override;

private:
    void updateFields();
    void checkType();
    std::optional<jet::DateTime> dateIn(DateField* field);
    void show(const GroupingOutcome& outcome, bool deleting);

    GroupingEntries m_grouping;
    QRadioButton* m_generate;
    QRadioButton* m_delete;
    QCheckBox* m_monthly;
    QGroupBox* m_periodFrame;
    DateField* m_date;
    QLineEdit* m_detail;
    QCheckBox* m_allTypes;
    CodeField* m_type;
    DateField* m_from;
    DateField* m_to;
};

} // namespace zorv::ui
