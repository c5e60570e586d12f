// `zorv-cli report balance`: the balance tree without a window. The window's checks
// (options row, both accounts, valid dates), the work table, and Balance.Rpt (or
// Balance2.Rpt with --excel) of the data root rendered to the chosen file. A line on an
// account missing from the chart is asked about on the error stream and answered Cancel:
// no report.
#include "cli/report_run.h"
#include "core/common/formats.h"
#include "core/options/company_heading.h"
#include "core/reports/balance_report.h"

#include <ostream>

namespace zorv::cli {

namespace {

struct BalanceArgs {
    QString from, to, fromAccount, toAccount;
    bool grouping = false, excel = false;

    bool applyFlag(const std::string& name) {
        return cli::applyFlag({{"--agrupados", &grouping}, {"--excel", &excel}}, name);
    }
    bool applyOption(const std::string& name, const QString& value) {
        return assignOption({{"--desde", &from},
                             {"--hasta", &to},
                             {"--cuenta-desde", &fromAccount},
                             {"--cuenta-hasta", &toAccount}},
                            name, value);
    }
};

std::optional<BalanceRequest> balanceRequest(const BalanceArgs& a, ReportSession& s,
                                             std::ostream& err) {
    if (!hasOptionsRow(s.exercise())) {
        err << "Falta definir la cuenta R.E.I.  en las Opciones de Zorv Contable\n";
        return std::nullopt;
    }
    if (a.fromAccount.trimmed().isEmpty() || a.toAccount.trimmed().isEmpty()) {
        err << "Debe ingresar la Cuenta Contable\n";
        return std::nullopt;
    }
    const auto from = periodDate(a.from, s.exercise(), "EjerFecha1");
    const auto to = periodDate(a.to, s.exercise(), "EjerFecha2");
    if (!from || !to) {
        err << "La fecha ingresada es incorrecta\n";
        return std::nullopt;
    }
    return BalanceRequest{*from, *to, a.fromAccount.trimmed().toUpper(),
                          a.toAccount.trimmed().toUpper(), a.grouping};
}

int runBalance(const BalanceArgs& a, const ReportOptions& common, std::ostream& err) {
    ReportSession session(common, err);
    const auto r = balanceRequest(a, session, err);
    if (!r) return kExitFailure;
    const ReportOutcome outcome = BalanceReport(session.exercise(), session.scratch(), session.ui())
                                      .build(*r, session.progress());
    return session.present(
        outcome,
        balanceHandOff(companyHeading(session.exercise(), session.context().exerciseName()),
                       formatDate(r->from), formatDate(r->to), a.excel));
}

} // namespace

int runBalanceReport(const std::vector<std::string>& args, std::ostream& err) {
    BalanceArgs a;
    return runReportVerb(args, a, runBalance, err);
}

} // namespace zorv::cli
