// The adjusted balance window: its fields, the closing index shown for the month and year
// on screen, and the run (report or R.E.I. entry).
#include "ui/reports/adjusted_balance_window.h"

#include "core/common/formats.h"
#include "core/currency/inflation_indices.h"
#include "core/exercise/exercise_context.h"
#include "core/exercise/exercise_services.h"
#include "core/options/company_heading.h"
#include "core/reports/adjusted_balance.h"
#include "core/reports/adjustment_paper.h"
#include "core/reports/rei_entry.h"
#include "ui/reports/report_form.h"
#include "ui/widgets/account_field.h"
#include "ui/widgets/date_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zorv::ui {

// Lays out the account and date ranges side by side, then the closing month and year with the
// label that shows their index, then four options, and finally fills the account range from the
// exercise's chart before focusing the first account box.
AdjustedBalanceWindow::AdjustedBalanceWindow(ExerciseContext& context, Interaction& ui,
                                             ReportViewer& viewer, QWidget* parent)
    : ExerciseReportWindow({QStringLiteral("frmInfBalanceAjustado"),
                            QStringLiteral("Balance Ajustado por Inflacion")},
                           context, ui, viewer, parent) {
    m_fromAccount = addChartAccountField();
    m_toAccount = addChartAccountField();
    m_fromDate = addDateField(defaultDate(context.firstDate()));
    m_toDate = addDateField(defaultDate(context.lastDate()));
    auto* ranges = new QHBoxLayout;
    ranges->addWidget(fromToBox(this, QStringLiteral("CUENTAS"), m_fromAccount, m_toAccount), 1);
    ranges->addWidget(fromToBox(this, QStringLiteral("FECHAS"), m_fromDate, m_toDate));
    body()->addLayout(ranges);

    auto* closing =
        new QGroupBox(QStringLiteral("Indice de cierre correspodiente al Mes / Año:"), this);
    auto* row = new QHBoxLayout(closing);
    m_month = new QComboBox(closing);
    // Items go in month order, so combo index 0 is January; buildReport adds 1 to get the month
    // number, and showClosingIndex uses the index directly as a position in the year's months.
    for (int m = 1; m <= 12; ++m)
        m_month->addItem(monthName(m));
    m_year = new QLineEdit(closing);
    m_year->setMaxLength(4);
    m_year->setObjectName(QStringLiteral("year"));
    m_index = new QLabel(closing);
    row->addWidget(m_month);
    row->addWidget(m_year);
    row->addWidget(m_index, 1);
    body()->addWidget(closing);
    // The label follows both inputs: the year once its edit is finished, and the month on every
    // change.
    connect(m_year, &QLineEdit::editingFinished, this, [this] { showClosingIndex(); });
    connect(m_month, &QComboBox::currentIndexChanged, this, [this] { showClosingIndex(); });

    m_excelColumns =
        new QCheckBox(QStringLiteral("Mostrar saldos &encolumnados para exportar a Excel"), this);
    m_rei = new QCheckBox(
        QStringLiteral("Generar automáticamente el Asiento de R.E.I. con el número 9999998"), this);
    m_opening = new QCheckBox(
        QStringLiteral("Ajustar el asiento de apertura desde el índice de diciembre anterior"),
        this);
    m_paper = new QCheckBox(QStringLiteral("Imprimir la &planilla de ajuste"), this);
    for (QCheckBox* box : {m_excelColumns, m_rei, m_opening, m_paper})
        body()->addWidget(box);
    groupingCheck()->hide(); // the adjustment always reads the entries, never their summaries

    // The chart's range comes back as a pair, with first going to the "from" box and second to the
    // "to" box; the read runs inside withRetry.
    withRetry([&] {
        const auto range = ExerciseServices::openIn(context).fromExercise(&chartAccountRange);
        m_fromAccount->setText(range.first);
        m_toAccount->setText(range.second);
    });
    m_fromAccount->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// Warns, moves focus to the widget at fault, and returns false, so validate can reject a field in
// a single statement.
bool AdjustedBalanceWindow::refuse(const QString& message, QWidget* focus) {
    ui().message(message, Icon::Warning);
    focus->setFocus(Qt::OtherFocusReason);
    return false;
}

// An input that normalizeYear rejects only clears the label. An accepted one is written back into
// the box as its number, and then that year's row is read. If withRetry reports failure, the label
// keeps whatever it showed before.
void AdjustedBalanceWindow::showClosingIndex() {
    const auto year = normalizeYear(m_year->text());
    if (!year) {
        m_index->clear();
        return;
    }
    m_year->setText(QString::number(*year));
    std::optional<IndexYear> row;
    if (!withRetry([&] {
            row =
                ExerciseServices::openIn(context()).onExercise<InflationIndices>(ui()).year(*year);
        }))
        return;
    // A year with no row, or a month with no value in its row, shows "Sin índice"; an index is
    // shown with four decimals.
    const auto index = row ? row->months[std::size_t(m_month->currentIndex())] : std::nullopt;
    m_index->setText(index ? formatAmount(*index, 4) : QStringLiteral("Sin índice"));
}

// Unlike the plain balance, the account boxes are not checked here, and a year without an index
// still passes.
bool AdjustedBalanceWindow::validate() {
    for (DateField* field : {m_fromDate, m_toDate})
        if (!field->date())
            return refuse(QStringLiteral("La fecha es incorrecta"), field->lineEdit());
    if (!normalizeYear(m_year->text()))
        return refuse(QStringLiteral("Debe ingresar algún índice"), m_year);
    return true;
}

void AdjustedBalanceWindow::buildReport() {
    showClosingIndex();
    AdjustedRequest r;
    r.from = serviceDate(*m_fromDate->date());
    r.to = serviceDate(*m_toDate->date());
    r.fromAccount = m_fromAccount->text().trimmed();
    r.toAccount = m_toAccount->text().trimmed();
    // The request carries the month from 1, so a combo index of 2 gives 3 (March).
    r.closingMonth = m_month->currentIndex() + 1;
    // This dereference relies on the year normalizing, which validate checks.
    r.closingYear = *normalizeYear(m_year->text());
    r.openingFromDecember = m_opening->isChecked();
    const ExerciseServices services = ExerciseServices::openIn(context());
    // The R.E.I. entry takes precedence over both the working paper and the report. A cancelled
    // run shows nothing; any other outcome shows the entry's own message; a generated entry also
    // explains that the balance is only shown with the option unticked.
    if (m_rei->isChecked()) {
        const ReiResult result = services.onExercise<ReiEntry>(ui()).generate(r);
        if (result.status == ReiResult::Status::Cancelled) return;
        ui().message(result.message, result.icon);
        if (result.status == ReiResult::Status::Generated)
            ui().message(QStringLiteral("Para poder ver el balance, debe destildar la opción de "
                                        "Generar asiento R.E.I."),
                         Icon::Information);
        return;
    }
    // The working paper does not receive the spreadsheet-columns choice; only the adjusted
    // report's hand-off gets it.
    if (m_paper->isChecked()) {
        AdjustmentPaper paper = services.onBoth<AdjustmentPaper>(ui());
        if (paper.build(r, progress()) != ReportOutcome::Built) return;
        showReport(adjustmentPaperHandOff(companyHeading(context()), r, paper.closingIndex()));
        return;
    }
    AdjustedBalanceReport report = services.onBoth<AdjustedBalanceReport>(ui());
    if (report.build(r, progress()) != ReportOutcome::Built) return;
    showReport(adjustedHandOff(companyHeading(context()), r, report.closingIndex(),
                               m_excelColumns->isChecked()));
}

} // namespace zorv::ui
