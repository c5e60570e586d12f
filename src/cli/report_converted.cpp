// `zorv-cli report convertido`: the balance converted to one of the exercise's currencies,
// with Balance.Rpt (Balance2.Rpt with --excel) of the data root.
#include "cli/report_run.h"
#include "core/currency/currencies.h"
#include "core/options/company_heading.h"
#include "core/reports/converted_balance.h"

#include <ostream>

namespace zorv::cli {

namespace {

// Turns the arguments of `report convertido` into a converted-balance request, builds its work
// table in the session's scratch database and renders it. runConvertedReport gives an empty Args
// to runReportVerb, which fills it through applyFlag and applyOption and then calls runConverted
// under runReportBody. runConverted opens the session, checks the currency before the dates,
// builds the table, and only then looks up the currency's name for the hand-off.
struct Args {
    QString from, to, fromAccount, toAccount, currency;
    bool grouping = false, excel = false;

    bool applyFlag(const std::string& name) {
        return cli::applyFlag({{"--agrupados", &grouping}, {"--excel", &excel}}, name);
    }
    bool applyOption(const std::string& name, const QString& value) {
        return assignOption({{"--desde", &from},
                             {"--hasta", &to},
                             {"--cuenta-desde", &fromAccount},
                             {"--cuenta-hasta", &toAccount},
                             {"--moneda", &currency}},
                            name, value);
    }
};

int runConverted(const Args& a, const ReportOptions& common, std::ostream& err) {
    ReportSession session(common, err);
    // The fallback is 0, so a missing --moneda is refused on the next line just like an explicit
    // 0; the accepted range is 1 to kCurrencyCount.
    const auto currency = wholeNumberOf(a.currency, 0, kCurrencyCount);
    if (!currency || *currency == 0) {
        err << "Elegir la moneda a utilizar\n";
        return kExitFailure;
    }
    const auto from = periodDate(a.from, session.exercise(), "EjerFecha1");
    const auto to = periodDate(a.to, session.exercise(), "EjerFecha2");
    if (!from || !to) {
        err << "La fecha es incorrecta\n";
        return kExitFailure;
    }
    // Account codes are trimmed and upper-cased, so " caja " is sent as "CAJA".
    const ConvertedRequest r{*from,
                             *to,
                             a.fromAccount.trimmed().toUpper(),
                             a.toAccount.trimmed().toUpper(),
                             int(*currency),
                             a.grouping};
    const ReportOutcome outcome =
        ConvertedBalanceReport(session.exercise(), session.scratch(), session.ui())
            .build(r, session.progress());
    // Currencies are numbered from 1 but the names are indexed from 0, so currency 2 reads element
    // 1.
    QString name = readCurrencyNames(session.exercise())[std::size_t(*currency - 1)];
    // An unnamed currency 3 is shown as "Moneda 3".
    if (name.isEmpty()) name = QStringLiteral("Moneda %1").arg(*currency);
    return session.present(
        outcome,
        convertedHandOff(companyHeading(session.exercise(), session.context().exerciseName()), r,
                         name, a.excel));
}

} // namespace

int runConvertedReport(const std::vector<std::string>& args, std::ostream& err) {
    Args a;
    return runReportVerb(args, a, runConverted, err);
}

} // namespace zorv::cli
