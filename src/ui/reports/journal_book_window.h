// frmInfDiarioCopiativo, the journal book window ("Diario"): entry number and date ranges,
// paper size, the copiativo switch with its starting number, the first folio, and the run
// that builds Informe and previews it with Diario_A4.Rpt or Diario_Carta.Rpt.
#pragma once

#include "core/reports/journal_book.h"
#include "ui/reports/exercise_report_window.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace zorv::ui {

class DateField;

class JournalBookWindow : public ExerciseReportWindow {
    Q_OBJECT
public:
    // The exercise and scratch databases of `context` must be open; `viewer` shows the
    // report. Everything passed must outlive the window.
    JournalBookWindow(ExerciseContext& context, Interaction& ui, ReportViewer& viewer,
                      QWidget* parent = nullptr);

    QLineEdit* fromEntry() const { return m_fromEntry; }
    QLineEdit* toEntry() const { return m_toEntry; }
    DateField* fromDate() const { return m_fromDate; }
    DateField* toDate() const { return m_toDate; }
    QRadioButton* carta() const { return m_carta; }
    QCheckBox* copiativo() const { return m_copiativo; }
    QLineEdit* firstNumber() const { return m_firstNumber; }
    QSpinBox* firstFolio() const { return m_firstFolio; }

    JournalBookRequest request() const;

protected:
    bool validate() override;
    void buildReport() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addEntryField(const QString& initial);
    QWidget* buildOptions();
    // Enter: "0000000"; leaving a field that is not a number puts its default back.
    void normaliseEntry(QLineEdit* field);

    QLineEdit* m_fromEntry = nullptr;
    QLineEdit* m_toEntry = nullptr;
    DateField* m_fromDate = nullptr;
    DateField* m_toDate = nullptr;
    QRadioButton* m_a4 = nullptr;
    QRadioButton* m_carta = nullptr;
    QCheckBox* m_copiativo = nullptr;
    QLabel* m_firstNumberLabel = nullptr;
    QLineEdit* m_firstNumber = nullptr;
    QSpinBox* m_firstFolio = nullptr;
};

} // namespace zorv::ui
