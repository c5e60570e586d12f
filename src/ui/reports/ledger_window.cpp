// The ledger window: its controls, the selection grid and its keys, and the run that
// builds Informe and previews it.
#include "ui/reports/ledger_window.h"

#include "core/accounts/chart_of_accounts.h"
#include "core/exercise/exercise_context.h"
#include "core/exercise/exercise_services.h"
#include "ui/report/report_preview.h"
#include "ui/reports/report_form.h"
#include "ui/widgets/account_field.h"
#include "ui/widgets/date_field.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zorv::ui {

namespace {

// Items are selectable and enabled but not editable; marks change only through toggleCurrent().
QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

// m_selection is made in the initializer list before any widget, because the grid filled further
// down reads from it.
LedgerWindow::LedgerWindow(ExerciseContext& context, Interaction& ui, ReportViewer& viewer,
                           bool groupingMode, QWidget* parent)
    : ExerciseReportWindow({QStringLiteral("frmInfMayor"), QStringLiteral("Mayor")}, context, ui,
                           viewer, parent)
    , m_selection(ExerciseServices::openIn(context).onBoth<LedgerSelection>())
    , m_groupingMode(groupingMode) {
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildRanges());
    left->addWidget(buildOptions());
    left->addStretch();
    columns->addLayout(left);
    columns->addWidget(buildSelection(), 1);
    body()->addLayout(columns);
    // The grid is filled only if the selection was recreated; after a cancel m_rows stays empty
    // and the account range below is left blank.
    if (withRetry([this] { m_selection.recreate(); })) fillGrid();
    // The counter starts at zero, which assumes the recreated selection has no marks.
    showCount(0);
    // The account range defaults to the codes of the grid's first and last rows, with their names
    // shown.
    if (!m_rows.empty()) {
        m_fromAccount->setText(m_rows.front().numero);
        m_toAccount->setText(m_rows.back().numero);
        m_fromAccount->showName();
        m_toAccount->showName();
    }
    // applyMode() runs after buildOptions() has made the widgets it shows, hides and checks.
    applyMode();
    groupingCheck()->setChecked(false);
}

QWidget* LedgerWindow::buildRanges() {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    m_fromDate = addDateField(defaultDate(context().firstDate()));
    m_toDate = addDateField(defaultDate(context().lastDate()));
    m_fromAccount = addChartAccountField();
    m_toAccount = addChartAccountField();
    layout->addWidget(fromToBox(box, QStringLiteral("FECHAS"), m_fromDate, m_toDate));
    layout->addWidget(fromToBox(box, QStringLiteral("CUENTAS"), m_fromAccount, m_toAccount));
    return box;
}

QWidget* LedgerWindow::buildSelection() {
    auto* box = new QGroupBox(QStringLiteral("SELECCION MULTIPLE DE CUENTAS"), this);
    auto* layout = new QVBoxLayout(box);
    m_grid = new QTableWidget(0, 3, box);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Marca"), QStringLiteral("Cod. Cuenta"),
                                       QStringLiteral("Nombre de la Cuenta")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 50);
    m_grid->installEventFilter(this);
    // A double-click first makes the clicked row current, so toggleCurrent() flips the mark of the
    // row that was clicked.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { toggleCurrent(); });
    m_count = new QLabel(box);
    m_resetButton = new QPushButton(QStringLiteral("Reiniciar seleccion multiple de Cuentas"), box);
    connect(m_resetButton, &QPushButton::clicked, this, &LedgerWindow::resetSelection);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_count);
    layout->addWidget(buildSearch());
    layout->addWidget(m_resetButton);
    return box;
}

QWidget* LedgerWindow::buildSearch() {
    auto* frame = new QGroupBox(QStringLiteral("Buscar"), this);
    auto* layout = new QHBoxLayout(frame);
    m_byCode = new QRadioButton(QStringLiteral("Cod. de Cuenta"), frame);
    m_byName = new QRadioButton(QStringLiteral("Nombre de Cuenta"), frame);
    m_byCode->setChecked(true);
    m_searchText = new QLineEdit(frame);
    m_searchText->setMaxLength(50);
    m_searchText->installEventFilter(this);
    m_searchButton = new QPushButton(QStringLiteral("Buscar >>"), frame);
    connect(m_searchButton, &QPushButton::clicked, this, &LedgerWindow::search);
    layout->addWidget(m_byCode);
    layout->addWidget(m_byName);
    layout->addWidget(m_searchText, 1);
    layout->addWidget(m_searchButton);
    return frame;
}

QWidget* LedgerWindow::buildOptions() {
    auto* box = new QGroupBox(QStringLiteral("Opciones"), this);
    auto* layout = new QVBoxLayout(box);
    m_pagePerAccount =
        new QCheckBox(QStringLiteral("Imprimir cada Cuenta en una pagina nueva"), box);
    m_onlyWithMovements =
        new QCheckBox(QStringLiteral("Imprimir solamente Cuentas con movimientos"), box);
    m_groupByAccount = new QCheckBox(QStringLiteral("Agrupar por Cuenta"), box);
    m_excelColumns = new QCheckBox(QStringLiteral("Verificar columnas para Migrar a Excel"), box);
    m_descriptionFrame = new QGroupBox(QStringLiteral("Descripciones a mostrar"), box);
    auto* descriptions = new QVBoxLayout(m_descriptionFrame);
    m_entryDescription = new QRadioButton(QStringLiteral("Descripcion del Asiento"), box);
    m_accountDescription = new QRadioButton(QStringLiteral("Descripcion de la Cuenta"), box);
    m_entryDescription->setChecked(true);
    descriptions->addWidget(m_entryDescription);
    descriptions->addWidget(m_accountDescription);
    for (QWidget* w :
         {static_cast<QWidget*>(m_pagePerAccount), static_cast<QWidget*>(m_onlyWithMovements),
          static_cast<QWidget*>(m_groupByAccount), static_cast<QWidget*>(m_excelColumns),
          m_descriptionFrame})
        layout->addWidget(w);
    return box;
}

// m_groupingMode is fixed at construction. In grouping mode, page-per-account and the description
// choice are hidden, the account description is forced so that request() sends Account, and the
// title changes. Otherwise only "Agrupar por Cuenta" is hidden.
void LedgerWindow::applyMode() {
    m_pagePerAccount->setVisible(!m_groupingMode);
    m_descriptionFrame->setVisible(!m_groupingMode);
    m_groupByAccount->setVisible(m_groupingMode);
    if (m_groupingMode) {
        m_accountDescription->setChecked(true);
        setWindowTitle(QStringLiteral("Asientos Agrupados"));
    }
}

void LedgerWindow::fillGrid() {
    // The current row is remembered before the refill, with -1 (no current row) taken as 0.
    const int current = std::max(0, m_grid->currentRow());
    // A failure reaches the user through the retry question; after Cancel the grid
    // keeps what it showed.
    withRetry([this] { m_rows = m_selection.rows(); });
    m_grid->setRowCount(int(m_rows.size()));
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const LedgerSelectionRow& row = m_rows[std::size_t(i)];
        m_grid->setItem(i, 0, cell(row.marked ? QStringLiteral("*") : QString()));
        m_grid->setItem(i, 1, cell(row.numero));
        m_grid->setItem(i, 2, cell(row.nombre));
    }
    // The old row is clamped to the new last row; for example, row 7 with only 5 rows left selects
    // row 4.
    if (!m_rows.empty()) m_grid->setCurrentCell(std::min(current, int(m_rows.size()) - 1), 0);
}

void LedgerWindow::showCount(int count) {
    m_count->setText(LedgerSelection::countLabel(count));
}

// Nothing happens when no row is current. The mark is flipped locally only after the selection's
// toggle succeeds, and the count shown is the one that toggle returned.
void LedgerWindow::toggleCurrent() {
    const int row = m_grid->currentRow();
    if (row < 0 || row >= int(m_rows.size())) return;
    LedgerSelectionRow& r = m_rows[std::size_t(row)];
    int count = m_selection.count();
    if (!withRetry([&] { count = m_selection.toggle(r.numero); })) return;
    r.marked = !r.marked;
    m_grid->item(row, 0)->setText(r.marked ? QStringLiteral("*") : QString());
    showCount(count);
}

// After a successful reset the grid is refilled from the selection, so every mark shown comes from
// it, and the counter goes back to zero.
void LedgerWindow::resetSelection() {
    if (!withRetry([this] { m_selection.reset(); })) return;
    fillGrid();
    showCount(0);
}

// Searches circularly, starting from the row after the current one. With 10 rows and row 8 current
// it checks 9, 0, 1 and on through 8; with no current row it starts at 0.
void LedgerWindow::search() {
    const QString text = m_searchText->text();
    const int n = int(m_rows.size());
    const int start = m_grid->currentRow() + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        const LedgerSelectionRow& r = m_rows[std::size_t(i)];
        // A name matches on a case-insensitive substring and a code on a case-insensitive prefix;
        // empty search text matches any row, so it just steps to the next row.
        const bool found = m_byName->isChecked() ? r.nombre.contains(text, Qt::CaseInsensitive)
                                                 : r.numero.startsWith(text, Qt::CaseInsensitive);
        if (found) {
            m_grid->setCurrentCell(i, 1);
            break;
        }
    }
    // The focus goes to the grid whether or not a row matched.
    m_grid->setFocus(Qt::OtherFocusReason);
}

bool LedgerWindow::gridKey(QKeyEvent* key) {
    // A key with any modifier other than the keypad flag is left to the table, so Shift+Space or
    // Ctrl+End keep their default behaviour.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    switch (key->key()) {
    case Qt::Key_Space:
        toggleCurrent();
        return true;
    case Qt::Key_Home:
        // Home and End keep the current column and are consumed even when the grid is empty.
        if (!m_rows.empty()) m_grid->setCurrentCell(0, m_grid->currentColumn());
        return true;
    case Qt::Key_End:
        if (!m_rows.empty())
            m_grid->setCurrentCell(int(m_rows.size()) - 1, m_grid->currentColumn());
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves the focus to the run button instead of acting in the grid.
        runButton()->setFocus(Qt::TabFocusReason);
        return true;
    default:
        // Returning false lets the table handle other keys itself, such as the arrow keys.
        return false;
    }
}

bool LedgerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Grid key presses never reach the base filter: either gridKey() consumes them or they go
        // on to the table.
        if (watched == m_grid) return gridKey(key);
        if (watched == m_searchText &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            search();
            return true;
        }
    }
    return ExerciseReportWindow::eventFilter(watched, event);
}

// The template depends on the mode, the spreadsheet-columns check and page-per-account, which
// stays unchecked and hidden in grouping mode unless it was set before.
QString LedgerWindow::templateFile() const {
    return ledgerTemplate(m_groupingMode, m_excelColumns->isChecked(),
                          m_pagePerAccount->isChecked());
}

bool LedgerWindow::validate() {
    for (DateField* field : {m_fromDate, m_toDate})
        if (!field->check()) return false;
    return true;
}

LedgerRequest LedgerWindow::request() const {
    LedgerRequest r;
    r.from = serviceDate(*m_fromDate->date());
    r.to = serviceDate(*m_toDate->date());
    r.fromAccount = m_fromAccount->text().trimmed();
    r.toAccount = m_toAccount->text().trimmed();
    r.groupingEntries = groupingEntries();
    r.onlyWithMovements = m_onlyWithMovements->isChecked();
    r.description =
        m_accountDescription->isChecked() ? LedgerDescription::Account : LedgerDescription::Entry;
    return r;
}

void LedgerWindow::buildReport() {
    LedgerReport ledger = ExerciseServices::openIn(context()).onBoth<LedgerReport>(ui());
    if (ledger.build(request(), progress()) != ReportOutcome::Built) return;
    // The dates and account codes are handed over as displayed, untrimmed, while request() trims
    // the account codes it sends.
    showReport(ledgerHandOff(context().exerciseName(), templateFile(), m_fromDate->text(),
                             m_toDate->text(), m_fromAccount->text(), m_toAccount->text()));
}

} // namespace zorv::ui
