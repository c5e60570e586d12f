// adjusted_bench: the inflation-adjusted balance of the generated year (assets and equity
// adjustable, a monthly index series) built by its service into the work table, beside
// hand-written SQLite doing the same grouping by account and day and the same exact
// restatement in the same run; both are checked on the postable accounts' balances.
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
#include <filesystem>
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

// Cents per (account, postable) from the work table: the checksum both sides give.
std::uint64_t checksumOf(const std::map<std::string, std::int64_t>& cents) {
    bench::Checksum sum;
    for (const auto& [account, c] : cents) {
        if (c == 0) continue;
        sum.addText(account);
        sum.addMoney(c);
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
    std::map<std::string, std::int64_t> cents;
    bench::RawStatement read(scratch.handle(),
                             "SELECT Cuenta, Saldo FROM Informe WHERE Imputable = 'S'");
    while (read.step())
        cents[reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 0))] =
            std::llround(sqlite3_column_double(read.get(), 1) * 100);
    return checksumOf(cents);
}

// One grouped query by account and day, each day rounded to cents (halves away from zero)
// and restated with the twelve-decimal ratio; the sum kept at four decimals as the table.
std::uint64_t rawAdjusted(sqlite3* exercise, const char* from, const char* end) {
    std::map<std::string, bool> adjustable;
    bench::RawStatement chart(exercise, "SELECT Numero, TipoAjuste FROM PlanCuentas");
    while (chart.step()) {
        const auto* t = sqlite3_column_text(chart.get(), 1);
        adjustable[reinterpret_cast<const char*>(sqlite3_column_text(chart.get(), 0))] =
            t && std::string(reinterpret_cast<const char*>(t)) == "1";
    }
    bench::RawStatement q(exercise,
                          "SELECT ai.Cuenta, substr(ai.Fecha, 6, 2), SUM(ai.Debe) - SUM(ai.Haber) "
                          "FROM Asientos_Items ai JOIN Asientos a ON ai.Asiento = a.Asiento "
                          "WHERE ai.Fecha >= ?1 AND ai.Fecha < ?2 AND ai.Asiento <> 9999998 "
                          "AND (a.Agrupado <> 'S' OR a.Agrupado IS NULL) "
                          "GROUP BY ai.Cuenta, substr(ai.Fecha, 1, 10)");
    q.bindText(1, from);
    q.bindText(2, end);
    std::map<std::string, zorv::FineAmount> sums;
    while (q.step()) {
        const std::string account = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0));
        const int month = std::atoi(reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 1)));
        const jet::Currency net =
            zorv::centsAwayFromZero(jet::Currency::fromUnits(sqlite3_column_int64(q.get(), 2)));
        sums[account] += adjustable[account]
                             ? zorv::FineAmount::ratio(net, jet::Currency::fromUnits(s_index[12]),
                                                       jet::Currency::fromUnits(s_index[month]))
                             : zorv::FineAmount::of(net);
    }
    std::map<std::string, std::int64_t> cents;
    for (const auto& [account, sum] : sums)
        cents[account] = std::llround(sum.toCurrency().toDouble() * 100);
    return checksumOf(cents);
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
    std::vector<bench::Measurement> rows{
        bench::compare("adjusted balance, whole chart, year",
                       {{}, [&] { return serviceAdjusted(*exercise, *scratch); }},
                       {{}, [&] { return rawAdjusted(exercise->handle(), from, end); }}, o.runs)};
    std::printf("\n%ld lines generated, median of %d runs after one warm-up\n\n", o.lines, o.runs);
    bench::printTable(rows);
    return rows[0].sameResult ? 0 : 1;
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
