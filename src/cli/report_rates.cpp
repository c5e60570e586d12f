// `zorv-cli report cotizaciones`: the exchange-rate listing with Cotizaciones.Rpt of the
// program directory, every date or those of a range of years.
#include "cli/report_run.h"
#include "core/options/company_heading.h"
#include "core/reports/rate_listing.h"

#include <ostream>

namespace zorv::cli {

namespace {

// Lists exchange rates for every date, or for a range of years. applyFlag accepts no name, so any
// switch is refused as unknown. runRates leaves r.years unset when neither year is given;
// otherwise it parses both years. The template's titles are read from the same RateListing object
// after build.
struct Args {
    QString fromYear, toYear;

    bool applyFlag(const std::string&) { return false; }
    bool applyOption(const std::string& name, const QString& value) {
        return assignOption({{"--anio-desde", &fromYear}, {"--anio-hasta", &toYear}}, name, value);
    }
};

int runRates(const Args& a, const ReportOptions& common, std::ostream& err) {
    ReportSession session(common, err);
    RateListingRequest r;
    // If only one year is given, the other falls back to 0. For example, --anio-hasta 2006 alone
    // gives the range (0, 2006).
    if (!a.fromYear.isEmpty() || !a.toYear.isEmpty()) {
        const auto from = wholeNumberOf(a.fromYear, 0, 9999);
        const auto to = wholeNumberOf(a.toYear, 0, 9999);
        if (!from || !to) {
            err << "Ingresar el año con los 4 digitos. Ejemplo: 2006\n";
            return kExitFailure;
        }
        r.years = std::pair{int(*from), int(*to)};
    }
    RateListing listing(session.exercise(), session.scratch(), session.ui());
    // listing is kept as a variable because titles() is read from it after build.
    const ReportOutcome outcome = listing.build(r, session.progress());
    return session.present(
        outcome,
        rateListingHandOff(companyHeading(session.exercise(), session.context().exerciseName()),
                           listing.titles()));
}

} // namespace

int runRateListingReport(const std::vector<std::string>& args, std::ostream& err) {
    Args a;
    return runReportVerb(args, a, runRates, err);
}

} // namespace zorv::cli
