// frmEliminarAsientos, "Eliminar Asientos": a range of entry numbers (F1 opens the entry
// search) and of dates, and the start button that hands them to BulkDeletion, which asks
// with the count before it deletes.
#pragma once

#include "core/common/picker_texts.h"
#include "core/exercise/exercise_services.h"
#include "core/journal/bulk_deletion.h"
#include "core/journal/posting.h"

#include "ui/widgets/operation_window.h"

class QLineEdit;

namespace zorv::ui {

class DateField;

class BulkDeletionWindow : public OperationWindow {
    Q_OBJECT
public:
    // The dates open on the exercise's first and last day; the numbers blank.
    BulkDeletionWindow(const ExerciseServices& services, Interaction& ui, PickerTexts* texts,
                       QWidget* parent = nullptr);

    QLineEdit* fromNumber() const { return m_fromNumber; }
    QLineEdit* toNumber() const { return m_toNumber; }
    DateField* fromDate() const { return m_fromDate; }
    DateField* toDate() const { return m_toDate; }

    // The start button. Both number fields blank: by dates only.
    void start() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* numberField();
    void padNumbers();

    ExerciseServices m_services; // for the entry search of F1
    PickerTexts* m_texts;
    BulkDeletion m_deletion;
    ExercisePeriod m_period;
    QLineEdit* m_fromNumber;
    QLineEdit* m_toNumber;
    DateField* m_fromDate;
    DateField* m_toDate;
};

} // namespace zorv::ui
