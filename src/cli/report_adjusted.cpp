// `zorv-cli report ajustado`: the inflation-adjusted balance without a window, with
// Balance.Rpt (Balance2.Rpt with --excel) of the data root; `report planilla`: its working
// paper with PlanillaAjuste.Rpt of the program directory, on the same options.
#include "cli/adjusted_request.h"
#include "cli/report_run.h"
#include "core/options/company_heading.h"
#include "core/reports/adjustment_paper.h"

#include <ostream>

namespace zorv::cli {

namespace {

// Two report verbs share one argument type and differ only in what they build and hand off. Args
// extends the adjusted-balance arguments with --excel, and its applyFlag and applyOption map flag
// and option names onto fields. Both runners open a ReportSession, turn the arguments into an
// adjustment request, and build their work table. They then give the session the outcome and a
// hand-off carrying the company heading, the request and the builder's closingIndex. The paper's
// hand-off takes no excel value, so --excel is accepted there but changes nothing.
struct Args : AdjustedArgs {
    bool excel = false;

    bool applyFlag(const std::string& name) {
        return cli::applyFlag({{"--excel", &excel}, {"--apertura-diciembre", &openingFromDecember}},
                              name);
    }
    bool applyOption(const std::string& name, const QString& value) {
        return assignOption({{"--desde", &from},
                             {"--hasta", &to},
                             {"--cuenta-desde", &fromAccount},
                             {"--cuenta-hasta", &toAccount},
                             {"--mes", &month},
                             {"--anio", &year}},
                            name, value);
    }
};

int runAdjusted(const Args& a, const ReportOptions& common, std::ostream& err) {
    ReportSession session(common, err);
    const auto r = adjustedRequestOf(a, session.exercise(), err);
    if (!r) return kExitFailure;
    AdjustedBalanceReport report(session.exercise(), session.scratch(), session.ui());
    const ReportOutcome outcome = report.build(*r, session.progress());
    // closingIndex is read after build has run, since build comes before present's arguments are
    // evaluated, so the hand-off gets the value from this build.
    return session.present(
        outcome,
        adjustedHandOff(companyHeading(session.exercise(), session.context().exerciseName()), *r,
                        report.closingIndex(), a.excel));
}

int runPaper(const Args& a, const ReportOptions& common, std::ostream& err) {
    ReportSession session(common, err);
    const auto r = adjustedRequestOf(a, session.exercise(), err);
    if (!r) return kExitFailure;
    AdjustmentPaper paper(session.exercise(), session.scratch(), session.ui());
    const ReportOutcome outcome = paper.build(*r, session.progress());
    return session.present(
        outcome,
        adjustmentPaperHandOff(companyHeading(session.exercise(), session.context().exerciseName()),
                               *r, paper.closingIndex()));
}

} // namespace

// A fresh Args on each call means no option carries over from an earlier run.
int runAdjustmentPaperReport(const std::vector<std::string>& args, std::ostream& err) {
    Args a;
    return runReportVerb(args, a, runPaper, err);
}

int runAdjustedReport(const std::vector<std::string>& args, std::ostream& err) {
    Args a;
    return runReportVerb(args, a, runAdjusted, err);
}

} // namespace zorv::cli
