// The converted balance window: its fields, their checks, and the run.
#include "ui/reports/converted_balance_window.h"

#include "core/currency/currencies.h"
#include "core/exercise/exercise_context.h"
#include "core/exercise/exercise_services.h"
#include "core/options/company_heading.h"
#include "core/reports/adjusted_balance.h"
#include "core/reports/converted_balance.h"
#include "ui/reports/report_form.h"
#include "ui/widgets/account_field.h"
#include "ui/widgets/date_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zorv::ui {

ConvertedBalanceWindow::ConvertedBalanceWindow(ExerciseContext& context, Interaction& ui,
                                               ReportViewer& viewer, QWidget* parent)
    : ExerciseReportWindow({QStringLiteral("frmInfBalanceConvertido"),
                            QStringLiteral("Balance Convertido a otra Moneda")},
                           context, ui, viewer, parent) {
    m_fromAccount = addChartAccountField();
    m_toAccount = addChartAccountField();
    // Both dates start from the exercise's first and last dates through defaultDate().
    m_fromDate = addDateField(defaultDate(context.firstDate()));
    m_toDate = addDateField(defaultDate(context.lastDate()));
    auto* ranges = new QHBoxLayout;
    // The stretch factor of 1 gives the accounts box the spare width, while the dates box keeps
    // its natural size.
    ranges->addWidget(fromToBox(this, QStringLiteral("CUENTAS"), m_fromAccount, m_toAccount), 1);
    ranges->addWidget(fromToBox(this, QStringLiteral("FECHAS"), m_fromDate, m_toDate));
    body()->addLayout(ranges);
    auto* choose = new QGroupBox(QStringLiteral("Seleccione la Moneda"), this);
    m_currency = new QComboBox(choose);
    (new QVBoxLayout(choose))->addWidget(m_currency);
    body()->addWidget(choose);
    m_excelColumns =
        new QCheckBox(QStringLiteral("Mostrar saldos &encolumnados para exportar a Excel"), this);
    body()->addWidget(m_excelColumns);
    // The grouping filter starts unchecked here.
    groupingCheck()->setChecked(false);

    const ExerciseServices services = ExerciseServices::openIn(context);
    // If the read is abandoned before the combo gets its items, the combo stays empty with index
    // -1, and validate() then refuses the run with the currency message.
    withRetry([&] {
        const auto range = services.fromExercise(&chartAccountRange);
        m_fromAccount->setText(range.first);
        m_toAccount->setText(range.second);
        const CurrencyNames names = services.fromExercise(&readCurrencyNames);
        // An item shows the stored name, or "Moneda N" when that name is empty, and carries the
        // 1-based number i+1 as its data. For example, a third currency with no name shows "Moneda
        // 3" with data 3, and buildReport() sends that 3.
        for (int i = 0; i < kCurrencyCount; ++i) {
            const QString name = names[std::size_t(i)];
            m_currency->addItem(name.isEmpty() ? QStringLiteral("Moneda %1").arg(i + 1) : name,
                                i + 1);
        }
    });
    m_fromAccount->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// Always returns false, so validate() can return its result directly after the warning and the
// focus move.
bool ConvertedBalanceWindow::refuse(const QString& message, QWidget* focus) {
    ui().message(message, Icon::Warning);
    focus->setFocus(Qt::OtherFocusReason);
    return false;
}

// Checks the currency first, then the from date and the to date, stopping at the first failure so
// only one warning is shown.
bool ConvertedBalanceWindow::validate() {
    if (m_currency->currentIndex() < 0)
        return refuse(QStringLiteral("Elegir la moneda a utilizar"), m_currency);
    for (DateField* field : {m_fromDate, m_toDate})
        if (!field->date())
            return refuse(QStringLiteral("La fecha es incorrecta"), field->lineEdit());
    return true;
}

void ConvertedBalanceWindow::buildReport() {
    ConvertedRequest r;
    // Dereferences both optional dates; validate() is the step that refuses an invalid one.
    r.from = serviceDate(*m_fromDate->date());
    r.to = serviceDate(*m_toDate->date());
    r.fromAccount = m_fromAccount->text().trimmed();
    r.toAccount = m_toAccount->text().trimmed();
    r.currency = m_currency->currentData().toInt();
    r.groupingEntries = groupingEntries();
    ConvertedBalanceReport report =
        ExerciseServices::openIn(context()).onBoth<ConvertedBalanceReport>(ui());
    if (report.build(r, progress()) != ReportOutcome::Built) return;
    // The viewer gets the currency's visible text, which can be a "Moneda N" placeholder, along
    // with the spreadsheet-columns flag.
    showReport(convertedHandOff(companyHeading(context()), r, m_currency->currentText(),
                                m_excelColumns->isChecked()));
}

} // namespace zorv::ui
