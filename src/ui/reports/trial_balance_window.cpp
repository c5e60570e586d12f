// The trial balance window: its fields, their checks before a run, and the run.
#include "ui/reports/trial_balance_window.h"

#include "core/accounts/chart_of_accounts.h"
#include "core/exercise/exercise_context.h"
#include "core/exercise/exercise_services.h"
#include "core/reports/book_entries.h"
#include "ui/reports/report_form.h"
#include "ui/widgets/account_field.h"
#include "ui/widgets/date_field.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zorv::ui {

// Order matters here. buildOptions must run before fillDefaults, which writes into m_openingEntry.
// The grouping check is cleared, and the focus starts on the from-date field.
TrialBalanceWindow::TrialBalanceWindow(ExerciseContext& context, Interaction& ui,
                                       ReportViewer& viewer, QWidget* parent)
    : ExerciseReportWindow({QStringLiteral("frmInfSumas"), QStringLiteral("Sumas y Saldos")},
                           context, ui, viewer, parent) {
    // Each date defaults to the exercise's first or last date, or to today's date when that option
    // is empty.
    m_fromDate = addDateField(defaultDate(context.firstDate()));
    m_toDate = addDateField(defaultDate(context.lastDate()));
    m_fromAccount = addChartAccountField();
    m_toAccount = addChartAccountField();
    auto* ranges = new QHBoxLayout;
    ranges->addWidget(fromToBox(this, QStringLiteral("FECHAS"), m_fromDate, m_toDate));
    ranges->addWidget(fromToBox(this, QStringLiteral("CUENTAS"), m_fromAccount, m_toAccount), 1);
    body()->addLayout(ranges);
    body()->addWidget(buildOptions());
    fillDefaults();
    groupingCheck()->setChecked(false);
    m_fromDate->lineEdit()->setFocus(Qt::OtherFocusReason);
}

QWidget* TrialBalanceWindow::buildOptions() {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    m_onlyWithMovements =
        new QCheckBox(QStringLiteral("Mostrar solo Cuentas con Movimientos"), box);
    m_excludeZero = new QCheckBox(QStringLiteral("Excluir Cuentas con saldo cero"), box);
    m_separateOpening =
        new QCheckBox(QStringLiteral("Separar Asiento de Apertura en Saldo Inicial"), box);
    auto* opening = new QHBoxLayout;
    m_openingLabel = new QLabel(QStringLiteral("Asiento:"), box);
    m_openingEntry = new QLineEdit(box);
    // Only integers from 0 to 9999999, seven digits at most, can be typed. The event filter lets a
    // focus-out rewrite the text through normaliseOpeningEntry.
    m_openingEntry->setValidator(new QIntValidator(0, 9999999, m_openingEntry));
    m_openingEntry->setMaxLength(7);
    m_openingEntry->installEventFilter(this);
    m_openingLabel->setBuddy(m_openingEntry);
    opening->addWidget(m_separateOpening);
    opening->addWidget(m_openingLabel);
    opening->addWidget(m_openingEntry);
    opening->addStretch();
    // The label and the entry stay hidden until "Separar Asiento de Apertura" is ticked. Ticking
    // it shows them and moves the focus to the entry.
    m_openingLabel->hide();
    m_openingEntry->hide();
    connect(m_separateOpening, &QCheckBox::toggled, this, [this](bool on) {
        m_openingLabel->setVisible(on);
        m_openingEntry->setVisible(on);
        if (on) m_openingEntry->setFocus(Qt::OtherFocusReason);
    });
    layout->addWidget(m_onlyWithMovements);
    layout->addWidget(m_excludeZero);
    layout->addLayout(opening);
    return box;
}

void TrialBalanceWindow::fillDefaults() {
    std::vector<Account> accounts;
    // If withRetry does not complete the lambda, the opening entry keeps 1 and the account list
    // stays empty.
    qint64 opening = 1;
    withRetry([&] {
        accounts = chart().list();
        opening = ExerciseServices::openIn(context()).fromExercise(&bookOpeningEntry);
    });
    m_openingEntry->setText(QString::number(opening));
    // With no accounts, both account fields stay blank, so accountKnown later rejects them.
    if (accounts.empty()) return;
    // The range defaults to the first and last entries of chart().list() as it returns them.
    m_fromAccount->setText(accounts.front().code);
    m_toAccount->setText(accounts.back().code);
    m_fromAccount->showName();
    m_toAccount->showName();
}

void TrialBalanceWindow::normaliseOpeningEntry() {
    // The text goes through toLongLong and back to a number, so "007" becomes "7" and an empty
    // field becomes "0".
    m_openingEntry->setText(QString::number(m_openingEntry->text().toLongLong()));
}

bool TrialBalanceWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only a focus-out on the opening entry is acted on. Every event still goes on to
    // ReportParameterWindow, so its filtering is unchanged.
    if (watched == m_openingEntry && event->type() == QEvent::FocusOut) normaliseOpeningEntry();
    return ReportParameterWindow::eventFilter(watched, event);
}

bool TrialBalanceWindow::accountKnown(AccountField* field) {
    bool known = false;
    // A failed withRetry returns false without the "code does not exist" message. Codes are
    // trimmed before the chart lookup.
    if (!withRetry([&] { known = chart().find(field->text().trimmed()).has_value(); }))
        return false;
    if (known) return true;
    ui().message(QStringLiteral("El código no existe en el plan de cuentas"), Icon::Information);
    field->lineEdit()->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TrialBalanceWindow::validate() {
    // The checks short-circuit in this order: from account, to account, from date, to date. Only
    // the first failure shows its message and takes the focus.
    return accountKnown(m_fromAccount) && accountKnown(m_toAccount) && m_fromDate->check() &&
           m_toDate->check();
}

TrialBalanceRequest TrialBalanceWindow::request() const {
    TrialBalanceRequest r;
    // The dates are dereferenced without a check, which relies on validate having passed.
    r.from = serviceDate(*m_fromDate->date());
    r.to = serviceDate(*m_toDate->date());
    r.fromAccount = m_fromAccount->text().trimmed();
    r.toAccount = m_toAccount->text().trimmed();
    r.groupingEntries = groupingEntries();
    r.onlyWithMovements = m_onlyWithMovements->isChecked();
    r.excludeZeroBalances = m_excludeZero->isChecked();
    r.separateOpening = m_separateOpening->isChecked();
    // The typed number is read as a 64-bit integer, and an empty field reads as 0, before
    // openingEntryOrFirst receives it.
    r.openingEntry = openingEntryOrFirst(m_openingEntry->text().toLongLong());
    return r;
}

void TrialBalanceWindow::buildReport() {
    TrialBalanceReport report =
        ExerciseServices::openIn(context()).onBoth<TrialBalanceReport>(ui());
    if (report.build(request(), progress()) != ReportOutcome::Built) return;
    // The hand-off receives the raw field texts, while request() trims the account codes.
    showReport(trialBalanceHandOff(context().exerciseName(), m_fromDate->text(), m_toDate->text(),
                                   m_fromAccount->text(), m_toAccount->text()));
}

} // namespace zorv::ui
