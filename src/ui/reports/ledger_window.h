// frmInfMayor, the ledger ("Libro Mayor") window: dates, account range, multiple account
// selection over Mayor_CuenTmp with search, the print options and the template choice. In
// the "Asientos Agrupados" mode it prints grouping entries' lines with account descriptions.
#pragma once

#include "core/reports/ledger_report.h"
#include "ui/reports/exercise_report_window.h"

#include <vector>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace zorv::ui {

class AccountField;
class DateField;

class LedgerWindow : public ExerciseReportWindow {
    Q_OBJECT
public:
    // The exercise and scratch databases of `context` must be open; `viewer` shows the
    // report. Everything passed must outlive the window.
    LedgerWindow(ExerciseContext& context, Interaction& ui, ReportViewer& viewer, bool groupingMode,
                 QWidget* parent = nullptr);

    // Asiento_Agrupado: which template the next run uses. The controls keep the look of
    // the mode the window opened in.
    void setGroupingMode(bool on) { m_groupingMode = on; }
    bool groupingMode() const { return m_groupingMode; }

    DateField* fromDate() const { return m_fromDate; }
    DateField* toDate() const { return m_toDate; }
    AccountField* fromAccount() const { return m_fromAccount; }
    AccountField* toAccount() const { return m_toAccount; }
    QTableWidget* grid() const { return m_grid; }
    QLabel* countLabel() const { return m_count; }
    QLineEdit* searchField() const { return m_searchText; }
    QRadioButton* searchByCode() const { return m_byCode; }
    QRadioButton* searchByName() const { return m_byName; }
    QPushButton* searchButton() const { return m_searchButton; }
    QPushButton* resetButton() const { return m_resetButton; }
    QCheckBox* pagePerAccount() const { return m_pagePerAccount; }
    QCheckBox* onlyWithMovements() const { return m_onlyWithMovements; }
    QCheckBox* groupByAccount() const { return m_groupByAccount; }
    QCheckBox* excelColumns() const { return m_excelColumns; }
    QRadioButton* entryDescription() const { return m_entryDescription; }
    QRadioButton* accountDescription() const { return m_accountDescription; }

    // Space on the grid: marks or unmarks the current account.
    void toggleCurrent();
    // "Buscar >>": the next account below the current row whose code starts with the text
    // (or whose name contains it), wrapping to the first row; the grid takes the focus.
    void search();
    // "Reiniciar seleccion multiple de Cuentas".
    void resetSelection();
    // The template file the options choose (in the data root).
    QString templateFile() const;

protected:
    bool validate() override;
    void buildReport() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildRanges();
    QWidget* buildSelection();
    QWidget* buildSearch();
    QWidget* buildOptions();
    void applyMode();
    void fillGrid();
    void showCount(int count);
    LedgerRequest request() const;
    bool gridKey(QKeyEvent* key);

    LedgerSelection m_selection;
    std::vector<LedgerSelectionRow> m_rows;
    bool m_groupingMode;

    DateField* m_fromDate = nullptr;
    DateField* m_toDate = nullptr;
    AccountField* m_fromAccount = nullptr;
    AccountField* m_toAccount = nullptr;
    QTableWidget* m_grid = nullptr;
    QLabel* m_count = nullptr;
    QRadioButton* m_byCode = nullptr;
    QRadioButton* m_byName = nullptr;
    QLineEdit* m_searchText = nullptr;
    QPushButton* m_searchButton = nullptr;
    QPushButton* m_resetButton = nullptr;
    QCheckBox* m_pagePerAccount = nullptr;
    QCheckBox* m_onlyWithMovements = nullptr;
    QCheckBox* m_groupByAccount = nullptr;
    QCheckBox* m_excelColumns = nullptr;
    QWidget* m_descriptionFrame = nullptr;
    QRadioButton* m_entryDescription = nullptr;
    QRadioButton* m_accountDescription = nullptr;
};

} // namespace zorv::ui
