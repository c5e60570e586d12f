// `zorv-cli report mayor`: the ledger without a window. Builds the ledger's work table and
// renders the ledger template of the data root, as the ledger window and the viewer do.
#include "cli/report_run.h"
#include "core/common/formats.h"
#include "core/options/company_heading.h"
#include "core/reports/ledger_report.h"

#include <map>
#include <ostream>

namespace zorv::cli {

namespace {

// Runs `report mayor` as runReportVerb → runLedger. ledgerRequest resolves the dates and fills a
// missing end of the account range from the ledger selection table, which it rebuilds in the
// scratch database. LedgerReport then builds the work table from that request. The --excel and
// --cuenta-nueva-pagina switches do not reach the request; they only choose the template passed to
// ledgerHandOff. The hand-off also carries the resolved dates and accounts.
struct LedgerArgs {
    QString from, to, fromAccount, toAccount;
    bool grouping = false, onlyWithMovements = false, pagePerAccount = false, excel = false;
    bool accountDescription = false;

    bool applyFlag(const std::string& name) {
        return cli::applyFlag({{"--agrupados", &grouping},
                               {"--solo-con-movimientos", &onlyWithMovements},
                               {"--cuenta-nueva-pagina", &pagePerAccount},
                               {"--excel", &excel},
                               {"--descripcion-cuenta", &accountDescription}},
                              name);
    }

    bool applyOption(const std::string& name, const QString& value) {
        return assignOption({{"--desde", &from},
                             {"--hasta", &to},
                             {"--cuenta-desde", &fromAccount},
                             {"--cuenta-hasta", &toAccount}},
                            name, value);
    }
};

std::optional<LedgerRequest> ledgerRequest(const LedgerArgs& a, ReportSession& s,
                                           std::ostream& err) {
    LedgerRequest r;
    const auto from = periodDate(a.from, s.exercise(), "EjerFecha1");
    const auto to = periodDate(a.to, s.exercise(), "EjerFecha2");
    if (!from || !to) {
        err << "La fecha es incorrecta\n";
        return std::nullopt;
    }
    r.from = *from;
    r.to = *to;
    // The selection table the window fills: its first and last codes are the range.
    LedgerSelection selection(s.exercise(), s.scratch(), s.ui());
    // rows() is read only after recreate has rebuilt the selection for this exercise.
    selection.recreate();
    const auto rows = selection.rows();
    // An empty --cuenta-desde takes the selection's first code, and an empty --cuenta-hasta its
    // last. If the selection has no rows, the end stays empty. Given codes are passed on as typed.
    r.fromAccount = a.fromAccount.isEmpty() && !rows.empty() ? rows.front().numero : a.fromAccount;
    r.toAccount = a.toAccount.isEmpty() && !rows.empty() ? rows.back().numero : a.toAccount;
    r.groupingEntries = a.grouping;
    r.onlyWithMovements = a.onlyWithMovements;
    // --descripcion-cuenta describes movements by the account; otherwise the entry's own
    // description is used.
    r.description = a.accountDescription ? LedgerDescription::Account : LedgerDescription::Entry;
    return r;
}

int runLedger(const LedgerArgs& a, const ReportOptions& common, std::ostream& err) {
    ReportSession session(common, err);
    const std::optional<LedgerRequest> r = ledgerRequest(a, session, err);
    if (!r) return kExitFailure;
    const ReportOutcome outcome = LedgerReport(session.exercise(), session.scratch(), session.ui())
                                      .build(*r, session.progress());
    // The hand-off shows the range that was actually used, defaults included.
    return session.present(
        outcome,
        ledgerHandOff(companyHeading(session.exercise(), session.context().exerciseName()),
                      ledgerTemplate(false, a.excel, a.pagePerAccount), formatDate(r->from),
                      formatDate(r->to), r->fromAccount, r->toAccount));
}

} // namespace

int runLedgerReport(const std::vector<std::string>& args, std::ostream& err) {
    LedgerArgs a;
    return runReportVerb(args, a, runLedger, err);
}

} // namespace zorv::cli
