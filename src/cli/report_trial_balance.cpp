// `zorv-cli report sumas`: the trial balance of sums and balances without a window. The
// same checks as the window (both accounts in the chart, valid dates), the work table,
// and Sumas.Rpt of the data root rendered to the chosen file.
#include "cli/report_run.h"
#include "core/accounts/chart_of_accounts.h"
#include "core/common/formats.h"
#include "core/options/company_heading.h"
#include "core/reports/book_entries.h"
#include "core/reports/trial_balance.h"

#include <ostream>

namespace zorv::cli {

namespace {

// Runs `report sumas` through runReportVerb into runTrialBalance. trialBalanceRequest first fixes
// the account range from the chart of accounts and requires both codes to exist. It then resolves
// the dates and the opening entry, in that order. TrialBalanceReport builds the work table from
// the request, and the hand-off receives the heading along with the resolved dates and accounts.
struct TrialBalanceArgs {
    QString from, to, fromAccount, toAccount, openingEntry;
    bool grouping = false, onlyWithMovements = false, excludeZero = false;
    bool separateOpening = false;

    bool applyFlag(const std::string& name) {
        return cli::applyFlag({{"--agrupados", &grouping},
                               {"--solo-con-movimientos", &onlyWithMovements},
                               {"--excluir-saldo-cero", &excludeZero},
                               {"--separar-apertura", &separateOpening}},
                              name);
    }
    bool applyOption(const std::string& name, const QString& value) {
        return assignOption({{"--desde", &from},
                             {"--hasta", &to},
                             {"--cuenta-desde", &fromAccount},
                             {"--cuenta-hasta", &toAccount},
                             {"--asiento-apertura", &openingEntry}},
                            name, value);
    }
};

// The request, or nothing with the window's message on `err`.
std::optional<TrialBalanceRequest> trialBalanceRequest(const TrialBalanceArgs& a, ReportSession& s,
                                                       std::ostream& err) {
    ChartOfAccounts chart(s.exercise(), s.ui());
    // The chart is listed once; its first and last accounts supply the defaults for a missing
    // range end.
    const std::vector<Account> accounts = chart.list();
    TrialBalanceRequest r;
    // Given codes are trimmed but keep their case.
    r.fromAccount = a.fromAccount.isEmpty() && !accounts.empty() ? accounts.front().code
                                                                 : a.fromAccount.trimmed();
    r.toAccount =
        a.toAccount.isEmpty() && !accounts.empty() ? accounts.back().code : a.toAccount.trimmed();
    // Accounts are checked before the dates, so an unknown code is the error reported even when a
    // date is also wrong.
    if (!chart.find(r.fromAccount) || !chart.find(r.toAccount)) {
        err << "El código no existe en el plan de cuentas\n";
        return std::nullopt;
    }
    const auto from = periodDate(a.from, s.exercise(), "EjerFecha1");
    const auto to = periodDate(a.to, s.exercise(), "EjerFecha2");
    // numeric stays true when no opening entry is typed, because toLongLong is then never called.
    bool numeric = true;
    // Without --asiento-apertura, the opening entry comes from the exercise's book.
    const qint64 typed = a.openingEntry.isEmpty() ? bookOpeningEntry(s.exercise())
                                                  : a.openingEntry.toLongLong(&numeric);
    if (!from || !to || !numeric) {
        // A non-numeric opening entry takes precedence over bad dates. For example,
        // "--asiento-apertura x" reports that the opening entry is not a number.
        err << (numeric ? "La fecha es incorrecta\n" : "El asiento de apertura no es un número\n");
        return std::nullopt;
    }
    r.from = *from;
    r.to = *to;
    r.groupingEntries = a.grouping;
    r.onlyWithMovements = a.onlyWithMovements;
    r.excludeZeroBalances = a.excludeZero;
    r.separateOpening = a.separateOpening;
    // The opening entry, typed or read from the book, passes through openingEntryOrFirst before it
    // is stored.
    r.openingEntry = openingEntryOrFirst(typed);
    return r;
}

int runTrialBalance(const TrialBalanceArgs& a, const ReportOptions& common, std::ostream& err) {
    ReportSession session(common, err);
    const auto r = trialBalanceRequest(a, session, err);
    if (!r) return kExitFailure;
    const ReportOutcome outcome =
        TrialBalanceReport(session.exercise(), session.scratch(), session.ui())
            .build(*r, session.progress());
    // The heading shows the range actually checked, including defaulted codes.
    return session.present(
        outcome,
        trialBalanceHandOff(companyHeading(session.exercise(), session.context().exerciseName()),
                            formatDate(r->from), formatDate(r->to), r->fromAccount, r->toAccount));
}

} // namespace

int runTrialBalanceReport(const std::vector<std::string>& args, std::ostream& err) {
    TrialBalanceArgs a;
    return runReportVerb(args, a, runTrialBalance, err);
}

} // namespace zorv::cli
