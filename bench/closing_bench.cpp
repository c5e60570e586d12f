// closing_bench: the closing entry of a generated exercise of the whole year through its
// service (one grouped query, the old entry replaced in one transaction through the entry
// store) beside hand-written SQLite doing the same work in the same run: the grouped
// balances, the old entry deleted and the new one inserted in one transaction.
#include "bench_support.h"
#include "core/common/scripted_interaction.h"
#include "core/common/user_settings.h"
#include "core/yearend/closing_entry.h"
#include "exercise_book.h"
#include "jet/database.h"
#include "jet/error.h"

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The password used to open the exercise database and both scratch databases, taken once from the
// user settings' default and converted to a standard string.
const std::string kPassword = zorv::UserSettings::defaultDatabasePassword().toStdString();

// The lines of entry 9999999 as both sides leave them, in account order.
std::uint64_t closingChecksum(sqlite3* exercise) {
    // Each side is scored by the rows it leaves under entry 9999999, not by its return path, so
    // the service and the hand-written closing can be compared on equal terms.
    bench::Checksum sum;
    // The case-insensitive order by account makes the checksum independent of the order in which
    // either side inserted the lines.
    bench::RawStatement read(exercise, "SELECT Cuenta, Debe, Haber FROM Asientos_Items WHERE "
                                       "Asiento = 9999999 ORDER BY Cuenta COLLATE NOCASE");
    while (read.step()) {
        const auto* t = sqlite3_column_text(read.get(), 0);
        // A NULL account adds an empty string, so such a row still counts in the checksum and
        // nothing dereferences a null pointer.
        sum.addText(t ? reinterpret_cast<const char*>(t) : "");
        // Debe and Haber are read as 64-bit integers, the stored money units, so no floating-point
        // rounding enters the comparison.
        sum.addMoney(sqlite3_column_int64(read.get(), 1));
        sum.addMoney(sqlite3_column_int64(read.get(), 2));
    }
    return sum.value();
}

std::uint64_t serviceClosing(jet::Database& exercise) {
    // The scripted interaction answers Yes to the one question it has queued, so a confirmation
    // asked through it during generation goes ahead.
    zorv::ScriptedInteraction ui;
    ui.queueAnswer(zorv::Answer::Yes);
    const zorv::YearEndOutcome out =
        zorv::ClosingEntry(exercise, ui).generate(QStringLiteral("CI"), false);
    // Any outcome other than a generated entry aborts the benchmark with the service's own
    // message.
    if (!out.generated()) bench::fail("closing: " + out.message.toStdString());
    return closingChecksum(exercise.handle());
}

// The simplest correct closing by hand: balances by account, then one transaction.
std::uint64_t rawClosing(sqlite3* db, const char* closingDate) {
    struct Line {
        std::string account;
        std::int64_t balance;
    };
    std::vector<Line> lines;
    // The balances skip entry 9999999 itself, so the closing written by a previous run is not
    // folded into the new one, and they skip entries flagged Agrupado = 'S'. Each balance is
    // debits minus credits.
    bench::RawStatement q(db, "SELECT ai.Cuenta, SUM(ai.Debe) - SUM(ai.Haber) FROM "
                              "Asientos_Items ai WHERE ai.Asiento NOT IN (SELECT Asiento FROM "
                              "Asientos WHERE Asiento = 9999999 OR Agrupado = 'S') GROUP BY "
                              "ai.Cuenta");
    // Accounts whose balance is exactly zero get no closing line: debits of 500 against credits of
    // 500 are dropped.
    while (q.step())
        if (const std::int64_t b = sqlite3_column_int64(q.get(), 1); b != 0)
            lines.push_back({reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0)), b});
    // IMMEDIATE takes the write lock before the deletes, so the old entry is removed and the new
    // one is written within one transaction.
    bench::rawExec(db, "BEGIN IMMEDIATE");
    // The old lines are deleted before their header, so the closing entry is replaced rather than
    // duplicated on every run.
    bench::rawExec(db, "DELETE FROM Asientos_Items WHERE Asiento = 9999999");
    bench::rawExec(db, "DELETE FROM Asientos WHERE Asiento = 9999999");
    {
        bench::RawStatement header(db, "INSERT INTO Asientos (Asiento, Fecha, Detalle, TComp) "
                                       "VALUES (9999999, ?1, 'ASIENTO DE CIERRE', 'CI')");
        header.bindText(1, closingDate);
        header.step();
        bench::RawStatement insert(db, "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, "
                                       "Debe, Haber) VALUES (9999999, ?1, ?2, ?3, ?4)");
        for (const Line& l : lines) {
            // Each line resets the prepared insert before rebinding it.
            insert.reset();
            insert.bindText(1, closingDate);
            insert.bindText(2, l.account);
            // The closing reverses each balance: a debit balance of +1500 becomes Debe 0 and Haber
            // 1500, and a credit balance of -200 becomes Debe 200 and Haber 0.
            insert.bindInt(3, l.balance < 0 ? -l.balance : 0);
            insert.bindInt(4, l.balance > 0 ? l.balance : 0);
            insert.step();
        }
    }
    bench::rawExec(db, "COMMIT");
    return closingChecksum(db);
}

int run(const bench::Options& o) {
    auto exercise = jet::Database::open(bench::ensureExercise(o), {.password = kPassword});
    // The CI voucher type is deleted before it is inserted, so repeated runs on a kept exercise do
    // not add the row twice.
    exercise->execute("DELETE FROM TipoComp WHERE Codigo = 'CI'");
    exercise->execute("INSERT INTO TipoComp (Codigo, Nombre, Agrupa) VALUES ('CI', 'Cierre', 'N')");
    // This sets the end of the exercise, as a Jet date literal, to the day that the closing date
    // below also uses.
    exercise->execute("UPDATE Opciones SET EjerFecha2 = #12/31/2024#");
    char closingDate[20];
    // The raw side binds the same closing day as storage text, formatted once outside the timed
    // work.
    bench::formatStorageDate(bench::dayOf(2024, 12, 31).days, closingDate);
    // Both sides replace entry 9999999 in the same database. After the warm-up, every run
    // therefore starts with a closing present, and the balance query excludes it.
    const std::vector<bench::Measurement> rows{
        bench::compare("closing entry, whole year", {{}, [&] { return serviceClosing(*exercise); }},
                       {{}, [&] { return rawClosing(exercise->handle(), closingDate); }}, o.runs)};
    std::printf("\n%ld lines generated, median of %d runs after one warm-up\n\n", o.lines, o.runs);
    bench::printTable(rows);
    return 0;
}

} // namespace

// A Jet error from any step is printed with its number and ends the program with status 1.
int main(int argc, char** argv) {
    try {
        return run(bench::parseOptions(argc, argv, "closing_bench", ZORV_BENCH_DIR "/gen_book.py"));
    } catch (const jet::Error& e) {
        std::fprintf(stderr, "closing_bench: Jet error %d: %s\n", e.number(), e.what());
        return 1;
    }
}
