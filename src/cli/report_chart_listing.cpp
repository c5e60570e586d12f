// `zorv-cli report plan`: the chart-of-accounts listing without a window. Builds the
// listing's work table and renders PlanCuentas.Rpt of the program directory.
#include "cli/report_run.h"
#include "core/options/company_heading.h"
#include "core/reports/chart_listing.h"

#include <ostream>

namespace zorv::cli {

namespace {

int runChartListing(const ChartListingRange& range, const ReportOptions& common,
                    std::ostream& err) {
    ReportSession session(common, err);
    // "No hay cuentas" reaches the error stream through the session's interaction.
    const auto outcome = ChartListing(session.exercise(), session.scratch(), session.ui())
                             .build(range, session.progress());
    return session.present(
        outcome == ChartListingOutcome::Built ? ReportOutcome::Built : ReportOutcome::Nothing,
        chartListingHandOff(companyHeading(session.exercise(), session.context().exerciseName())));
}

} // namespace

int runChartListingReport(const std::vector<std::string>& args, std::ostream& err) {
    ChartListingRange range;
    ReportOptions common;
    const ReportArgParsers own{{}, [&range](const std::string& name, const QString& value) {
                                   return assignOption({{"--cuenta-desde", &range.fromAccount},
                                                        {"--cuenta-hasta", &range.toAccount}},
                                                       name, value);
                               }};
    if (!parseReportArgs(args, common, own, err)) return kExitFailure;
    return runReportBody([&] { return runChartListing(range, common, err); }, err);
}

} // namespace zorv::cli
