// adjusted_bench: the inflation-adjusted balance of the generated year (assets and equity
// adjustable, a monthly index series) built by its service into the work table, beside
// hand-written SQLite doing the same grouping by account and day, the same quantities and
// the same exact restatement in the same run, and beside two other hand-written shapes for
// reference (the quantities in the day query; months, with days only where a line carries
// a fraction of a cent). Every side is checked on the postable accounts' balances.
#include "bench_support.h"
#include "core/common/scripted_interaction.h"
#include "core/common/user_settings.h"
#include "core/currency/fine_amount.h"
#include "core/reports/adjusted_balance.h"
#include "exercise_book.h"
#include "jet/database.h"
#include "jet/error.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace {

const std::string kPassword = zorv::UserSettings::defaultDatabasePassword().toStdString();

// The index of each month of 2024, ten-thousandths; December closes.
std::int64_t s_index[13];

// A series shaped like 2024's: steep at first, then slowing.
void writeIndices(jet::Database& db) {
    const double rates[12] = {.206, .132, .110, .088, .042, .046,
                              .040, .042, .035, .027, .024, .027};
    double index = 7694.0075;
    db.execute("DELETE FROM Indices");
    jet::Params p;
    p.add(jet::Value::integer(2024, jet::Type::Integer));
    for (int m = 1; m <= 12; ++m) {
        if (m > 1) index *= 1 + rates[m - 1];
        const jet::Currency c = jet::Currency::fromDouble(index);
        s_index[m] = c.units;
        p.add(jet::Value::currency(c));
    }
    db.execute("INSERT INTO Indices ([Year], Enero, febrero, marzo, abril, mayo, junio, julio, "
               "agosto, septiembre, octubre, noviembre, diciembre) VALUES (?, ?, ?, ?, ?, ?, ?, "
               "?, ?, ?, ?, ?, ?)",
               p);
    db.execute("UPDATE PlanCuentas SET TipoAjuste = IIf(Left(Numero, 1) IN ('1', '3'), '1', '0')");
    db.execute("UPDATE Opciones SET REI = 'REI'"); // an account without lines: nothing replaced
}

// What an account ends with: its adjusted balance in cents and its quantity.
struct Ending {
    std::int64_t cents = 0;
    double units = 0;
};

// The checksum both sides give: every account that ends with something.
std::uint64_t checksumOf(const std::map<std::string, Ending>& endings) {
    bench::Checksum sum;
    for (const auto& [account, e] : endings) {
        if (e.cents == 0 && e.units == 0) continue;
        sum.addText(account);
        sum.addMoney(e.cents);
        sum.addMoney(std::llround(e.units * 10000));
    }
    return sum.value();
}

std::uint64_t serviceAdjusted(jet::Database& exercise, jet::Database& scratch) {
    zorv::ScriptedInteraction ui;
    zorv::SilentProgress progress;
    zorv::AdjustedRequest r;
    r.from = bench::dayOf(2024, 1, 1);
    r.to = bench::lastDayOf(12);
    r.closingYear = 2024;
    if (zorv::AdjustedBalanceReport(exercise, scratch, ui).build(r, progress) !=
        zorv::ReportOutcome::Built)
        bench::fail("the adjusted balance was not built");
    std::map<std::string, Ending> endings;
    bench::RawStatement read(scratch.handle(),
                             "SELECT Cuenta, Saldo, Unidad FROM Informe WHERE Imputable = 'S'");
    while (read.step())
        endings[reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 0))] = {
            std::llround(sqlite3_column_double(read.get(), 1) * 100),
            sqlite3_column_double(read.get(), 2)};
    return checksumOf(endings);
}

// The lines the adjustment reads, for the hand-written queries: the period (?1, ?2), not the
// R.E.I. entry, not the grouping entries (listed once, as the service's filter does).
const std::string kCounted =
    " ai.Fecha >= ?1 AND ai.Fecha < ?2 AND ai.Asiento <> 9999998 AND ai.Asiento NOT IN "
    "(SELECT Asiento FROM Asientos WHERE Agrupado = 'S') ";

const char* textColumn(const bench::RawStatement& q, int column) {
    return reinterpret_cast<const char*>(sqlite3_column_text(q.get(), column));
}

// The hand-written restatement: which accounts are adjustable, each day's movement rounded
// to cents (halves away from zero) and added to its month, each month restated with the
// twelve-decimal ratio of its index, the sum kept at four decimals as the work table keeps it.
class Restatement {
public:
    explicit Restatement(sqlite3* exercise) {
        bench::RawStatement chart(exercise, "SELECT Numero, TipoAjuste FROM PlanCuentas");
        while (chart.step()) {
            const char* t = textColumn(chart, 1);
            m_adjustable[textColumn(chart, 0)] = t && std::string(t) == "1";
        }
    }
    // A movement already in whole cents (a day's, or a month's of whole-cent lines).
    void add(const std::string& account, int month, jet::Currency cents) {
        jet::Currency& sum = m_months[account][month];
        sum = sum + cents;
    }
    void addDay(const std::string& account, int month, jet::Currency net) {
        add(account, month, zorv::centsAwayFromZero(net));
    }
    // The quantities of the counted lines, one pass over the table testing them first.
    void readUnits(sqlite3* exercise, const char* from, const char* end) {
        bench::RawStatement q(exercise, "SELECT ai.Cuenta, ai.Unidad FROM Asientos_Items ai "
                                        "WHERE ai.Unidad <> 0 AND" +
                                            kCounted);
        q.bindText(1, from);
        q.bindText(2, end);
        while (q.step())
            m_units[textColumn(q, 0)] += sqlite3_column_double(q.get(), 1);
    }
    void addUnits(const std::string& account, double units) { m_units[account] += units; }
    std::uint64_t checksum() {
        std::map<std::string, Ending> endings;
        for (const auto& [account, months] : m_months) {
            zorv::FineAmount sum;
            for (const auto& [month, cents] : months)
                sum += m_adjustable[account]
                           ? zorv::FineAmount::ratio(cents, jet::Currency::fromUnits(s_index[12]),
                                                     jet::Currency::fromUnits(s_index[month]))
                           : zorv::FineAmount::of(cents);
            endings[account].cents = std::llround(sum.toCurrency().toDouble() * 100);
        }
        for (const auto& [account, units] : m_units)
            endings[account].units = units;
        return checksumOf(endings);
    }

private:
    std::map<std::string, bool> m_adjustable;
    std::map<std::string, std::map<int, jet::Currency>> m_months;
    std::map<std::string, double> m_units;
};

// The account index's order gives each account's dates together: a day's rows (one per
// time) are added before rounding. `withUnits`: the quantities summed in the same query
// (which then looks up every line's row) instead of apart.
std::uint64_t rawByDay(sqlite3* exercise, const char* from, const char* end, bool withUnits) {
    Restatement restatement(exercise);
    bench::RawStatement q(exercise, std::string("SELECT ai.Cuenta, ai.Fecha, SUM(ai.Debe) - "
                                                "SUM(ai.Haber), ") +
                                        (withUnits ? "SUM(ai.Unidad)" : "0") +
                                        " FROM Asientos_Items ai WHERE" + kCounted +
                                        "GROUP BY ai.Cuenta, ai.Fecha ORDER BY ai.Cuenta, "
                                        "ai.Fecha");
    q.bindText(1, from);
    q.bindText(2, end);
    std::string account, day;
    jet::Currency net;
    auto flush = [&] {
        if (!account.empty()) restatement.addDay(account, std::atoi(day.c_str() + 5), net);
    };
    while (q.step()) {
        const char* a = textColumn(q, 0);
        const char* d = textColumn(q, 1);
        if (account != a || day.compare(0, 10, d, 10) != 0) {
            flush();
            account = a;
            day.assign(d, 10);
            net = {};
        }
        net = net + jet::Currency::fromUnits(sqlite3_column_int64(q.get(), 2));
        if (withUnits) restatement.addUnits(a, sqlite3_column_double(q.get(), 3));
    }
    flush();
    if (!withUnits) restatement.readUnits(exercise, from, end);
    return restatement.checksum();
}

// Months per account with a count of the lines that carry a fraction of a cent; a month
// with none needs no day-wise rounding, the others are read again by day. The month is not
// in the index's order, so the grouping sorts every line.
std::uint64_t rawByMonth(sqlite3* exercise, const char* from, const char* end) {
    Restatement restatement(exercise);
    bench::RawStatement q(exercise, "SELECT ai.Cuenta, substr(ai.Fecha, 1, 7), SUM(ai.Debe) - "
                                    "SUM(ai.Haber), SUM(ai.Debe % 100 <> 0 OR ai.Haber % 100 <> "
                                    "0) FROM Asientos_Items ai WHERE" +
                                        kCounted + "GROUP BY ai.Cuenta, substr(ai.Fecha, 1, 7)");
    bench::RawStatement days(exercise, "SELECT substr(ai.Fecha, 1, 10), SUM(ai.Debe) - "
                                       "SUM(ai.Haber) FROM Asientos_Items ai WHERE ai.Cuenta = "
                                       "?3 AND" +
                                           kCounted + "GROUP BY substr(ai.Fecha, 1, 10)");
    q.bindText(1, from);
    q.bindText(2, end);
    while (q.step()) {
        const std::string account = textColumn(q, 0);
        const std::string month = textColumn(q, 1);
        const int m = std::atoi(month.c_str() + 5);
        if (sqlite3_column_int64(q.get(), 3) == 0) {
            restatement.add(account, m, jet::Currency::fromUnits(sqlite3_column_int64(q.get(), 2)));
            continue;
        }
        char first[20], next[20];
        const int y = std::atoi(month.c_str());
        bench::formatStorageDate(bench::daysFromCivil(y, m, 1), first);
        bench::formatStorageDate(
            m == 12 ? bench::daysFromCivil(y + 1, 1, 1) : bench::daysFromCivil(y, m + 1, 1), next);
        days.reset();
        days.bindText(1, std::strcmp(first, from) > 0 ? first : from);
        days.bindText(2, std::strcmp(next, end) < 0 ? next : end);
        days.bindText(3, account);
        while (days.step())
            restatement.addDay(account, m,
                               jet::Currency::fromUnits(sqlite3_column_int64(days.get(), 1)));
    }
    restatement.readUnits(exercise, from, end);
    return restatement.checksum();
}

int run(const bench::Options& o) {
    const std::string exercisePath = bench::ensureExercise(o);
    auto exercise = jet::Database::open(exercisePath, {.password = kPassword});
    writeIndices(*exercise);
    const std::string scratchPath = o.work + "/adjusted_scratch.mdb";
    std::filesystem::remove(scratchPath);
    auto scratch = jet::Database::open(scratchPath, {.password = kPassword, .create = true});
    char from[20], end[20];
    bench::formatStorageDate(bench::dayOf(2024, 1, 1).days, from);
    bench::formatStorageDate(bench::dayOf(2025, 1, 1).days, end);
    auto service = bench::Side{{}, [&] { return serviceAdjusted(*exercise, *scratch); }};
    sqlite3* raw = exercise->handle();
    const struct {
        const char* work;
        std::function<std::uint64_t()> run;
    } shapes[] = {
        {"adjusted balance, whole chart, year", [&] { return rawByDay(raw, from, end, false); }},
        {"reference: by day, quantities in the same query",
         [&] { return rawByDay(raw, from, end, true); }},
        {"reference: by month, sub-cent months by day", [&] { return rawByMonth(raw, from, end); }},
    };
    std::vector<bench::Measurement> rows;
    for (const auto& shape : shapes)
        if (o.selected(shape.work))
            rows.push_back(bench::compare(shape.work, service, {{}, shape.run}, o.runs));
    std::printf("\n%ld lines generated, median of %d runs after one warm-up\n\n", o.lines, o.runs);
    bench::printTable(rows);
    for (const bench::Measurement& m : rows)
        if (!m.sameResult) return 1;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(
            bench::parseOptions(argc, argv, "adjusted_bench", ZORV_BENCH_DIR "/gen_book.py"));
    } catch (const jet::Error& e) {
        std::fprintf(stderr, "adjusted_bench: Jet error %d: %s\n", e.number(), e.what());
        return 1;
    }
}
