// The adjusted balance: the day's movements of every account read once (members of
// grouping entries, never the grouping entries, never the R.E.I. entry), each month of an
// adjustable account restated with its index, then the plain balance's tree.
#include "core/reports/adjusted_balance.h"

#include "core/common/formats.h"
#include "core/currency/inflation_indices.h"
#include "core/journal/entry_rules.h"
#include "core/reports/balance_report.h"
#include "core/reports/book_entries.h"
#include "core/reports/grouping_filter.h"
#include "jet/database.h"

#include <set>
#include <tuple>

namespace zorv {
namespace {

// The entries every figure of the adjustment reads: ordinary ones, not grouping entries.
const std::string kEntryFilter = groupingFilterOnLines(false);

// One bucket of DayMovements: `code` is the account's trimmed code as read, and `net` is the
// debits minus the credits of the bucket's lines.
struct DayMovement {
    QString code;
    jet::Currency net;
};
// By account key, day, and whether the lines are the opening entry's.
using DayMovements = std::map<std::tuple<std::string, std::int32_t, bool>, DayMovement>;

// These are the three parameters in the order of the placeholders that open each WHERE clause
// here: the first day at midnight, the day after the last day (an exclusive bound, so days N to M
// read Fecha >= N and Fecha < M + 1), and kInflationEntry, whose lines are left out.
jet::Params periodParams(const AdjustedRequest& r) {
    jet::Params p;
    p.add(jet::Value::date(jet::DateTime{r.from.days, 0}));
    // By day: a line stamped with a time on the last day is in.
    p.add(jet::Value::date(jet::DateTime{r.to.days + 1, 0}));
    p.add(jet::Value::integer(kInflationEntry));
    return p;
}

// The amounts of the lines by account and date. Every column read here is in the lines'
// account index, so the query reads that index alone, in its order, without a sort; the
// quantities, which it lacks, are read apart (unitsByAccount). `opening`: nothing reads
// every entry; true only the opening entry's lines, false all but them.
void readDays(jet::Database& db, const AdjustedRequest& r, std::optional<bool> opening,
              qint64 openingEntry, DayMovements& days) {
    // The opening-entry clause is appended at the end of the WHERE text, so its parameter is added
    // after the period's three.
    jet::Params p = periodParams(r);
    std::string extra;
    if (opening) {
        extra = *opening ? " AND ai.Asiento = ?" : " AND ai.Asiento <> ?";
        p.add(jet::Value::integer(openingEntry));
    }
    jet::Cursor c = db.query(
        "SELECT ai.Cuenta, ai.Fecha, Sum(ai.Debe), Sum(ai.Haber) "
        "FROM Asientos_Items AS ai WHERE ai.Fecha >= ? AND ai.Fecha < ? AND ai.Asiento <> ?" +
            kEntryFilter + extra + " GROUP BY ai.Cuenta, ai.Fecha",
        p);
    // The rows come account by account: a code is converted once for the rows that repeat it.
    std::optional<jet::Value> lastCode;
    // `key` and `code` carry over to the following rows until the account changes. On the first
    // row `lastCode` is empty, so they are always set.
    std::string key;
    QString code;
    while (c.next()) {
        const jet::Value date = c.value(1);
        // A line without a date falls in no day and is dropped.
        if (date.isNull()) continue;
        jet::Value account = c.value(0);
        if (account != lastCode) {
            key = accountKey(account);
            code = textOf(account).trimmed();
            lastCode = std::move(account);
        }
        // In an unsplit read (`opening` empty) every line lands under false, so the opening entry
        // counts as an ordinary movement of its own day. The two split reads use true and false,
        // so they never merge for the same account and day.
        DayMovement& m = days[{key, date.toDate().days, opening.value_or(false)}];
        m.code = code;
        // The value is added, not assigned, because the query groups by the full Fecha: lines with
        // different times on one day arrive as separate rows that share this day's bucket.
        m.net = m.net + moneyOf(c.value(2)) - moneyOf(c.value(3));
    }
}

// The quantities (Unidad) of the period by account key, from the same entries.
std::map<std::string, double> unitsByAccount(jet::Database& db, const AdjustedRequest& r) {
    // This uses the same bounds and entry filter as readDays, without the opening split.
    return quantitiesByAccount(
        db, "ai.Fecha >= ? AND ai.Fecha < ? AND ai.Asiento <> ?" + kEntryFilter, periodParams(r));
}

// TipoAjuste of every account: "1" adjustable; nothing when Null.
std::map<std::string, std::optional<bool>> adjustmentClasses(jet::Database& db) {
    // A trimmed "1" gives true, any other non-Null value gives false, and Null gives nullopt. An
    // account absent from this map is treated as not adjustable by computeAdjustment.
    std::map<std::string, std::optional<bool>> out;
    jet::Cursor c = db.query("SELECT Numero, TipoAjuste FROM PlanCuentas");
    while (c.next()) {
        const jet::Value t = c.value(1);
        out[accountKey(c.value(0))] =
            t.isNull() ? std::nullopt : std::optional<bool>(textOf(t).trimmed() == u"1");
    }
    return out;
}

struct MonthKey {
    int year, month;
    bool opening;
    auto operator<=>(const MonthKey&) const = default;
};

// The split-off opening entry is dated December of the year before the period's first day,
// whatever its lines' dates are. A period starting in year Y gives {Y−1, 12, true}. The flag keeps
// it apart from ordinary movements of that December.
MonthKey monthOf(std::int32_t day, bool opening, const AdjustedRequest& r) {
    int y, m, d, hh, mi, ss;
    if (opening) {
        r.from.toParts(y, m, d, hh, mi, ss);
        return {y - 1, 12, true};
    }
    jet::DateTime{day, 0}.toParts(y, m, d, hh, mi, ss);
    return {y, m, false};
}

QString monthText(int year, int month) {
    return monthName(month) + QStringLiteral(" de ") + QString::number(year);
}

// Restates each month of each adjustable account; collects the months without an index.
void restate(Adjustment& adj, std::map<std::string, std::map<MonthKey, AdjustedMonth>>& months,
             const IndexTable& indices, std::set<std::pair<int, int>>& missing) {
    // A month without an index is kept out of the account's sum and its months and is only
    // collected; any such month becomes a refusal. Months are pushed in MonthKey order, with the
    // ordinary month before the opening one.
    for (auto& [key, byMonth] : months) {
        AdjustedAccount& account = adj.accounts[key];
        for (auto& [k, month] : byMonth) {
            const auto index = indices.at(k.year, k.month);
            if (!index) {
                missing.insert({k.year, k.month});
                continue;
            }
            month.index = *index;
            // The result is historical × closing index ÷ month index at fine precision. For
            // example, 100.00 in a month indexed 120, with a closing index of 150, becomes 125.00.
            month.restated = FineAmount::ratio(month.historical, adj.closingIndex, *index);
            account.adjusted += month.restated;
            account.months.push_back(month);
        }
    }
}

// Returns nothing when no month is missing and `closing` is empty. Otherwise the closing month
// comes first, marked "(cierre)", followed by the missing months in year and month order.
std::optional<QString> missingMessage(const std::set<std::pair<int, int>>& missing,
                                      std::optional<std::pair<int, int>> closing) {
    if (missing.empty() && !closing) return std::nullopt;
    QStringList names;
    if (closing) names << monthText(closing->first, closing->second) + QStringLiteral(" (cierre)");
    for (const auto& [year, month] : missing)
        names << monthText(year, month);
    return QStringLiteral("Faltan índices de inflación: ") + names.join(QStringLiteral(", ")) +
           QStringLiteral(". No se puede ajustar sin ellos.");
}

} // namespace

Adjustment computeAdjustment(jet::Database& exercise, const AdjustedRequest& request,
                             Interaction& ui) {
    Adjustment adj;
    // The default closingYear of 0 refuses before anything is read.
    if (request.closingYear <= 0) {
        adj.refusal = QStringLiteral("Debe ingresar algún índice");
        return adj;
    }
    const IndexTable indices = IndexTable::load(exercise);
    const auto closing = indices.at(request.closingYear, request.closingMonth);
    // A missing closing index does not stop the run: closingIndex stays default-constructed, and
    // the refusal is built at the end together with the missing months.
    if (closing) adj.closingIndex = *closing;

    DayMovements days;
    // Two reads split the opening entry off so monthOf can date it in December. Otherwise a single
    // read takes every entry, and 0 is an unused opening number.
    if (request.openingFromDecember) {
        const qint64 opening = bookOpeningEntry(exercise);
        readDays(exercise, request, false, opening, days);
        readDays(exercise, request, true, opening, days);
    } else {
        readDays(exercise, request, std::nullopt, 0, days);
    }
    const auto classes = adjustmentClasses(exercise);
    std::map<std::string, std::map<MonthKey, AdjustedMonth>> months;
    for (const auto& [k, day] : days) {
        const std::string& key = std::get<0>(k);
        AdjustedAccount& account = adj.accounts[key];
        // adj.accounts[key] default-constructs on an account's first bucket, so an empty code
        // marks the first visit. This keeps the Null TipoAjuste warning to one per account.
        const bool first = account.code.isEmpty();
        account.code = day.code;
        account.booked = account.booked + day.net;
        // Each day is rounded to cents, halves away from zero, before it is restated or added to
        // `adjusted`. `booked` keeps the unrounded sum.
        const jet::Currency cents = centsAwayFromZero(day.net);
        const auto cls = classes.find(key);
        // The warning fires only for an account found in the chart with a Null TipoAjuste. An
        // account missing from the chart is silently not adjustable.
        if (first && cls != classes.end() && !cls->second)
            ui.message(QStringLiteral("AVISO: En la cuenta ") + day.code +
                           QStringLiteral(", el tipo de ajuste es nulo"),
                       Icon::Error);
        account.adjustable = cls != classes.end() && cls->second.value_or(false);
        // A non-adjustable account takes the day's cents as recorded and gets no months.
        if (!account.adjustable) {
            account.adjusted += FineAmount::of(cents);
            continue;
        }
        const MonthKey mk = monthOf(std::get<1>(k), std::get<2>(k), request);
        // Days of one month accumulate into one AdjustedMonth, while the split-off opening entry
        // sits under its own key.
        AdjustedMonth& month = months[key][mk];
        month.year = mk.year;
        month.month = mk.month;
        month.opening = mk.opening;
        month.historical = month.historical + cents;
    }
    // Quantities reach only accounts that had movements in the period.
    for (const auto& [key, units] : unitsByAccount(exercise, request)) {
        const auto found = adj.accounts.find(key);
        if (found != adj.accounts.end()) found->second.unidad = units;
    }
    std::set<std::pair<int, int>> missing;
    restate(adj, months, indices, missing);
    // The closing month is passed only when its index was not found, so that it leads the message.
    adj.refusal = missingMessage(
        missing, closing ? std::nullopt
                         : std::optional(std::pair{request.closingYear, request.closingMonth}));
    return adj;
}

// Only the first row is read. No row and a blank value both give the message, and `account` is
// then empty.
std::optional<QString> reiAccountMissing(jet::Database& exercise, QString& account) {
    jet::Cursor c = exercise.query("SELECT TOP 1 REI FROM Opciones");
    account = c.next() ? textOf(c.value(0)).trimmed() : QString();
    if (!account.isEmpty()) return std::nullopt;
    return QStringLiteral("Falta definir la cuenta R.E.I.  en las Opciones de Zorv Contable");
}

// This uses the same bounds and entry filter as readDays but without the Asiento <>
// kInflationEntry clause, so the R.E.I. entry's lines count. The result is debits minus credits,
// or the default Currency when the query yields no row.
jet::Currency recordedBalance(jet::Database& exercise, const AdjustedRequest& request,
                              const QString& account) {
    jet::Params p;
    p.add(jet::Value::date(jet::DateTime{request.from.days, 0}));
    p.add(jet::Value::date(jet::DateTime{request.to.days + 1, 0}));
    p.add(jet::Value::text(account.toStdString()));
    jet::Cursor c = exercise.query("SELECT Sum(ai.Debe), Sum(ai.Haber) FROM Asientos_Items AS ai "
                                   "WHERE ai.Fecha >= ? AND ai.Fecha < ? AND ai.Cuenta = ?" +
                                       kEntryFilter,
                                   p);
    if (!c.next()) return {};
    return moneyOf(c.value(0)) - moneyOf(c.value(1));
}

// When either end is blank, the whole chart is scanned in Numero order. `first` takes the first
// code that is non-blank after trimming, and `last` takes the final code read; an empty chart
// leaves both ends empty.
void fillAccountRange(jet::Database& exercise, QString& fromAccount, QString& toAccount) {
    if (!fromAccount.trimmed().isEmpty() && !toAccount.trimmed().isEmpty()) return;
    jet::Cursor c = exercise.query("SELECT Numero FROM PlanCuentas ORDER BY Numero");
    QString first, last;
    while (c.next()) {
        last = textOf(c.value(0)).trimmed();
        if (first.isEmpty()) first = last;
    }
    if (fromAccount.trimmed().isEmpty()) fromAccount = first;
    if (toAccount.trimmed().isEmpty()) toAccount = last;
}

std::pair<QString, QString> chartAccountRange(jet::Database& exercise) {
    std::pair<QString, QString> range;
    fillAccountRange(exercise, range.first, range.second);
    return range;
}

AdjustedBalanceReport::AdjustedBalanceReport(jet::Database& exercise, jet::Database& scratch,
                                             Interaction& ui)
    : m_exercise(exercise)
    , m_scratch(scratch)
    , m_ui(ui) {}

ReportOutcome AdjustedBalanceReport::build(const AdjustedRequest& request, Progress& progress) {
    return buildWorkTable(m_scratch, m_ui, progress,
                          [&](WorkTableBuild& build) { return fill(request, build); });
}

ReportOutcome AdjustedBalanceReport::fill(const AdjustedRequest& given, WorkTableBuild& build) {
    // The tree's table is created before the checks. The checks then run in order: the R.E.I.
    // account, a non-empty chart, the adjustment's refusal, any movements, and the confirmation of
    // missing accounts. The first one that fails ends the run.
    BalanceTree::create(build);
    QString rei;
    if (auto missing = reiAccountMissing(m_exercise, rei)) return build.nothing(*missing);
    const BalanceTree tree(m_exercise);
    if (tree.empty()) return build.nothing(QStringLiteral("No hay cuentas"));
    AdjustedRequest request = given;
    // Blank ends are filled on a copy of the request. computeAdjustment restates every account
    // whatever the range, and the range then goes to fillBalanceTree.
    fillAccountRange(m_exercise, request.fromAccount, request.toAccount);
    const Adjustment adj = computeAdjustment(m_exercise, request, m_ui);
    if (adj.refusal) return build.nothing(*adj.refusal, Icon::Warning);
    if (adj.accounts.empty()) return build.nothing(QStringLiteral("No hay movimientos"));
    // This is set only after a successful adjustment, so earlier returns leave the previous value
    // for closingIndex().
    m_closingIndex = adj.closingIndex;
    if (!confirmMissingAccounts(m_exercise, m_ui)) return build.declined();

    BalanceAmounts amounts;
    for (const auto& [key, account] : adj.accounts)
        amounts[key] = {account.adjusted.toCurrency(), account.unidad};
    // The R.E.I. account is never restated: it shows what the books hold, R.E.I. included.
    amounts[accountKey(jet::Value::text(rei.toStdString()))].saldo =
        recordedBalance(m_exercise, request, rei);

    return fillBalanceTree(build, tree, amounts, request.fromAccount, request.toAccount,
                           QStringLiteral("Balance Ajustado"));
}

// excelColumns picks Balance2.Rpt over Balance.Rpt. The last formula names the closing month and
// its index with four decimals.
ReportHandOff adjustedHandOff(const QString& exerciseName, const AdjustedRequest& r,
                              jet::Currency closingIndex, bool excelColumns) {
    return {QStringLiteral("Balance Ajustado"),
            TemplateFolder::DataRoot,
            excelColumns ? QStringLiteral("Balance2.Rpt") : QStringLiteral("Balance.Rpt"),
            {reportCompanyFormula(exerciseName),
             QStringLiteral("Fechas = 'Desde el ") + formatDate(r.from) +
                 QStringLiteral(" Hasta el ") + formatDate(r.to) + u'\'',
             QStringLiteral("Titulo = 'BALANCE AJUSTADO'"), QStringLiteral("Subtitulo = ''"),
             QStringLiteral("Linea = 'Índice de ") + monthName(r.closingMonth) +
                 QStringLiteral(" de  ") + QString::number(r.closingYear) + QStringLiteral(": ") +
                 formatAmount(closingIndex, 4) + u'\''}};
}

} // namespace zorv
