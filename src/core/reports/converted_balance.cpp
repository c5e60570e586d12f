// The converted balance: one pass over the day's movements of the period, each day at its
// rate, then the plain balance's tree.
#include "core/reports/converted_balance.h"

#include "core/common/formats.h"
#include "core/currency/currencies.h"
#include "core/currency/exchange_rates.h"
#include "core/currency/fine_amount.h"
#include "core/reports/adjusted_balance.h"
#include "core/reports/balance_report.h"
#include "core/reports/book_entries.h"
#include "core/reports/grouping_filter.h"
#include "jet/database.h"

#include <map>
#include <set>

namespace zorv {
namespace {

// One whole unit on jet::Currency's fixed scale. It is the rate given to currency 1 when that
// currency has none, and the numerator of each conversion.
const jet::Currency kOne = jet::Currency::fromUnits(jet::Currency::kScale);

constexpr int kDatesNamed = 20; // a longer list is counted, not printed

// The days come from a std::set, so they are named in ascending order: with 23 dates the first 20
// are listed, followed by " y 3 fechas más".
QString noRateMessage(const QString& currency, const std::set<std::int32_t>& days) {
    QStringList dates;
    for (const std::int32_t day : days) {
        if (dates.size() == kDatesNamed) break;
        dates << formatDate(jet::DateTime{day, 0});
    }
    QString text = QStringLiteral("No hay cotización de ") + currency + QStringLiteral(" para: ") +
                   dates.join(QStringLiteral(", "));
    if (int(days.size()) > kDatesNamed)
        text += QStringLiteral(" y %1 fechas más").arg(int(days.size()) - kDatesNamed);
    return text;
}

} // namespace

ConvertedBalanceReport::ConvertedBalanceReport(jet::Database& exercise, jet::Database& scratch,
                                               Interaction& ui)
    : m_exercise(exercise)
    , m_scratch(scratch)
    , m_ui(ui) {}

ReportOutcome ConvertedBalanceReport::build(const ConvertedRequest& request, Progress& progress) {
    return buildWorkTable(m_scratch, m_ui, progress,
                          [&](WorkTableBuild& build) { return fill(request, build); });
}

ReportOutcome ConvertedBalanceReport::fill(const ConvertedRequest& given, WorkTableBuild& build) {
    BalanceTree::create(build);
    // A currency outside 1..kCurrencyCount (0 means none chosen) stops the run with a warning.
    if (given.currency < 1 || given.currency > kCurrencyCount)
        return build.nothing(QStringLiteral("Elegir la moneda a utilizar"), Icon::Warning);
    const BalanceTree tree(m_exercise);
    if (tree.empty()) return build.nothing(QStringLiteral("No hay cuentas"));
    // The request arrives const. The copy lets fillAccountRange fill blank bounds, and those
    // filled bounds go on to fillBalanceTree.
    ConvertedRequest request = given;
    fillAccountRange(m_exercise, request.fromAccount, request.toAccount);

    jet::Params p;
    p.add(jet::Value::date(jet::DateTime{request.from.days, 0}));
    // The upper bound is the day after the last one and is exclusive, so a movement stamped with a
    // time on the last day is counted.
    p.add(jet::Value::date(jet::DateTime{request.to.days + 1, 0}));
    // Grouping by date and account gives one row per day and account, each converted at that day's
    // rate.
    jet::Cursor c = m_exercise.query(
        "SELECT ai.Fecha, ai.Cuenta, Sum(ai.Debe), Sum(ai.Haber) "
        "FROM Asientos_Items AS ai WHERE ai.Fecha >= ? AND ai.Fecha < ?" +
            groupingFilterOnLines(request.groupingEntries) + " GROUP BY ai.Fecha, ai.Cuenta",
        p);
    const RateTable rates = RateTable::load(m_exercise);
    std::map<std::string, FineAmount> sums;
    std::set<std::int32_t> missing;
    bool any = false;
    while (c.next()) {
        // A row with a Null date is skipped and does not count as a movement.
        if (c.value(0).isNull()) continue;
        any = true;
        const jet::DateTime date = c.value(0).toDate();
        // The current currency is the one the amounts are in: without a rate of its own
        // it is worth 1, not an unknown.
        auto rate = rates.rateOn(date, request.currency);
        if (!rate && request.currency == 1) rate = kOne;
        // A day without a rate is recorded and the pass goes on, so the message can name every
        // such day, not just the first.
        if (!rate) {
            missing.insert(date.days);
            continue;
        }
        // The net is debit minus credit, divided by the rate: a net of 100 at a rate of 4 adds 25
        // to the account. Sums stay as FineAmount until the end, so each account is rounded to
        // Currency once.
        const jet::Currency net = moneyOf(c.value(2)) - moneyOf(c.value(3));
        sums[accountKey(c.value(1))] += FineAmount::ratio(net, kOne, *rate);
    }
    if (!any) return build.nothing(QStringLiteral("No hay movimientos"));
    if (!missing.empty()) {
        // Currency n is entry n-1 of the names. A blank name is shown as "la moneda n".
        const QString name = readCurrencyNames(m_exercise)[std::size_t(request.currency - 1)];
        return build.nothing(
            noRateMessage(name.isEmpty() ? QStringLiteral("la moneda %1").arg(request.currency)
                                         : name,
                          missing),
            Icon::Warning);
    }
    // A false answer ends the run as declined before the balance tree is filled.
    if (!confirmMissingAccounts(m_exercise, m_ui)) return build.declined();

    // Only the saldo of each account is set. Accounts with no converted movement are absent from
    // the map.
    BalanceAmounts amounts;
    for (const auto& [key, sum] : sums)
        amounts[key].saldo = sum.toCurrency();
    return fillBalanceTree(build, tree, amounts, request.fromAccount, request.toAccount,
                           QStringLiteral("Balance Convertido"));
}

ReportHandOff convertedHandOff(const QString& exerciseName, const ConvertedRequest& r,
                               const QString& currencyName, bool excelColumns) {
    return {QStringLiteral("Balance Convertido"),
            TemplateFolder::DataRoot,
            excelColumns ? QStringLiteral("Balance2.Rpt") : QStringLiteral("Balance.Rpt"),
            {reportCompanyFormula(exerciseName),
             QStringLiteral("Fechas = 'Desde el ") + formatDate(r.from) +
                 QStringLiteral(" Hasta el ") + formatDate(r.to) + u'\'',
             QStringLiteral("Titulo = 'BALANCE CONVERTIDO'"), QStringLiteral("Subtitulo = ''"),
             QStringLiteral("Linea = 'Convertido a ") + currencyName.trimmed() + u'\''}};
}

} // namespace zorv
