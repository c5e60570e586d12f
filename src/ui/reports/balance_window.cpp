// The balance window: its fields, their checks before a run, and the run.
#include "ui/reports/balance_window.h"

#include "core/exercise/exercise_context.h"
#include "core/exercise/exercise_services.h"
#include "ui/reports/report_form.h"
#include "ui/widgets/account_field.h"
#include "ui/widgets/date_field.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zorv::ui {

// Has the same ranges as the adjusted balance but only one option; the grouping check is left
// visible and starts unticked.
BalanceWindow::BalanceWindow(ExerciseContext& context, Interaction& ui, ReportViewer& viewer,
                             QWidget* parent)
    : ExerciseReportWindow({QStringLiteral("frmInfBalance"), QStringLiteral("Balance")}, context,
                           ui, viewer, parent) {
    m_fromAccount = addChartAccountField();
    m_toAccount = addChartAccountField();
    m_fromDate = addDateField(defaultDate(context.firstDate()));
    m_toDate = addDateField(defaultDate(context.lastDate()));
    auto* ranges = new QHBoxLayout;
    ranges->addWidget(fromToBox(this, QStringLiteral("CUENTAS"), m_fromAccount, m_toAccount), 1);
    ranges->addWidget(fromToBox(this, QStringLiteral("FECHAS"), m_fromDate, m_toDate));
    body()->addLayout(ranges);
    m_excelColumns =
        new QCheckBox(QStringLiteral("Mostrar saldos &encolumnados para exportar a Excel"), this);
    body()->addWidget(m_excelColumns);
    groupingCheck()->setChecked(false);
    m_fromAccount->lineEdit()->setFocus(Qt::OtherFocusReason);
}

bool BalanceWindow::refuse(const QString& message, QWidget* focus) {
    ui().message(message, Icon::Warning);
    focus->setFocus(Qt::OtherFocusReason);
    return false;
}

// The checks run in order: options row, then accounts, then dates. The first one that fails warns
// and focuses its field. If reading the options fails, the run is refused without a warning from
// here.
bool BalanceWindow::validate() {
    bool options = false;
    if (!withRetry(
            [&] { options = ExerciseServices::openIn(context()).fromExercise(&hasOptionsRow); }))
        return false;
    // The message names the R.E.I. account, but the check only asks hasOptionsRow whether the
    // options row exists.
    if (!options)
        return refuse(
            QStringLiteral("Falta definir la cuenta R.E.I.  en las Opciones de Zorv Contable"),
            m_fromAccount->lineEdit());
    // Each box is trimmed first, so an account of only spaces is refused.
    for (AccountField* field : {m_fromAccount, m_toAccount})
        if (field->text().trimmed().isEmpty())
            return refuse(QStringLiteral("Debe ingresar la Cuenta Contable"), field->lineEdit());
    for (DateField* field : {m_fromDate, m_toDate})
        if (!field->date())
            return refuse(QStringLiteral("La fecha ingresada es incorrecta"), field->lineEdit());
    return true;
}

void BalanceWindow::buildReport() {
    BalanceRequest r;
    r.from = serviceDate(*m_fromDate->date());
    r.to = serviceDate(*m_toDate->date());
    r.fromAccount = m_fromAccount->text().trimmed();
    r.toAccount = m_toAccount->text().trimmed();
    // The grouping check's state reaches the request through groupingEntries.
    r.groupingEntries = groupingEntries();
    BalanceReport report = ExerciseServices::openIn(context()).onBoth<BalanceReport>(ui());
    if (report.build(r, progress()) != ReportOutcome::Built) return;
    // The hand-off receives the date boxes' text as it stands, while the request above used the
    // parsed dates.
    showReport(balanceHandOff(context().exerciseName(), m_fromDate->text(), m_toDate->text(),
                              m_excelColumns->isChecked()));
}

} // namespace zorv::ui
