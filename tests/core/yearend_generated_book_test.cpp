// The year end on a generated book (bench/gen_book.py, a few thousand lines over a chart of
// four levels): 2024 closed and 2025 opened from it. Every balance-sheet account opens with
// the balance it closed with, the accumulated-results account absorbs exactly the year's
// result, and the book check is clean on both exercises.
#include "core/common/scripted_interaction.h"
#include "core/journal/book_check.h"
#include "core/yearend/closing_entry.h"
#include "core/yearend/opening_entry.h"
#include "db_fixtures.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <map>

namespace zorv {
namespace {

// The number of lines passed to the generator; it also names the file the generator writes.
constexpr int kLines = 3000;
using Balances = std::map<std::string, std::int64_t>; // ten-thousandths, debit positive

// sqlite3_column_text gives null for a NULL column, which becomes an empty string here.
std::string column(sqlite3_stmt* s, int i) {
    const auto* t = sqlite3_column_text(s, i);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// Takes the first ten characters as year-month-day at fixed positions and dereferences the result
// on the assumption that the generator wrote a valid date.
jet::DateTime isoDate(const std::string& iso) {
    return *jet::DateTime::fromParts(std::stoi(iso.substr(0, 4)), std::stoi(iso.substr(5, 2)),
                                     std::stoi(iso.substr(8, 2)));
}

// Runs `sql` on the generator's file and hands each row to `row`.
template <typename Row> void each(sqlite3* db, const char* sql, Row row) {
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (sqlite3_step(s) == SQLITE_ROW)
        row(s);
    sqlite3_finalize(s);
}

// Gives each account's debit minus credit in currency units; the where text goes straight into the
// SQL.
Balances balancesOf(jet::Database& db, const std::string& where) {
    Balances out;
    jet::Cursor c = db.query("SELECT Cuenta, Sum(Debe), Sum(Haber) FROM Asientos_Items WHERE " +
                             where + " GROUP BY Cuenta");
    while (c.next())
        out[c.value(0).toText()] = c.value(1).toCurrency().units - c.value(2).toCurrency().units;
    return out;
}

class YearEndGeneratedBook : public testing::Test {
protected:
    void SetUp() override {
        // Runs the generator script to write a SQLite book into the temporary folder; a nonzero
        // exit stops the setup.
        const std::string command =
            "/usr/bin/python3 " ZORV_SOURCE_DIR "/bench/gen_book.py --only sqlite --lines " +
            std::to_string(kLines) + " --out '" + dir.path().string() + "' > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        sqlite3* source = nullptr;
        const std::string book = dir.file("book_" + std::to_string(kLines) + ".sqlite");
        ASSERT_EQ(sqlite3_open_v2(book.c_str(), &source, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        // Both exercises get the same chart and a CI entry type, each inside its own transaction.
        for (auto* db : {year2024.get(), year2025.get()}) {
            db->beginTransaction();
            // Incomes (4) and expenses (5) are result accounts; the rest are carried.
            each(source, "SELECT Numero, Nombre, IMPUTABLE, Sumariza FROM PlanCuentas",
                 [&](sqlite3_stmt* s) {
                     const std::string code = column(s, 0);
                     // Accounts starting with 4 or 5 get Tipo 1 and all others Tipo 0.
                     const bool result = code[0] == '4' || code[0] == '5';
                     db->execute("INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, "
                                 "Tipo) VALUES (?, ?, ?, ?, ?)",
                                 {jet::Value::text(code), jet::Value::text(column(s, 1)),
                                  jet::Value::integer(sqlite3_column_int(s, 2)),
                                  jet::Value::text(column(s, 3)),
                                  jet::Value::integer(result ? 1 : 0)});
                     // The first account starting with 3 whose IMPUTABLE is 0 becomes the
                     // accumulated-results account; both charts load the same rows, so the second
                     // pass finds it already set.
                     if (code[0] == '3' && sqlite3_column_int(s, 2) == 0 && accumulated.empty())
                         accumulated = code;
                 });
            db->execute("INSERT INTO TipoComp (Codigo, Nombre, Agrupa) VALUES ('CI', 'Cierre', "
                        "'N')");
            db->commit();
        }
        // The # literals are month/day/year, as the December date shows.
        year2024->execute("UPDATE Opciones SET EjerFecha1 = #01/01/2024#, EjerFecha2 = "
                          "#12/31/2024#");
        // 2025 takes its opening as entry 1 into the accumulated-results account found above.
        year2025->execute("UPDATE Opciones SET EjerFecha1 = #01/01/2025#, EjerFecha2 = "
                          "#12/31/2025#, AsiAper = 1, CuentaAper = ?",
                          {jet::Value::text(accumulated)});
        year2024->beginTransaction();
        // Headers and lines are copied into 2024 only, with the generator's amounts taken as
        // currency units.
        each(source, "SELECT Asiento, Fecha, Detalle FROM Asientos", [&](sqlite3_stmt* s) {
            year2024->execute("INSERT INTO Asientos (Asiento, Fecha, Detalle) VALUES (?, ?, ?)",
                              {jet::Value::integer(sqlite3_column_int64(s, 0)),
                               jet::Value::date(isoDate(column(s, 1))),
                               jet::Value::text(column(s, 2))});
        });
        each(source, "SELECT Asiento, Fecha, Cuenta, Debe, Haber FROM Asientos_Items",
             [&](sqlite3_stmt* s) {
                 year2024->execute(
                     "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) VALUES "
                     "(?, ?, ?, ?, ?)",
                     {jet::Value::integer(sqlite3_column_int64(s, 0)),
                      jet::Value::date(isoDate(column(s, 1))), jet::Value::text(column(s, 2)),
                      jet::Value::currency(jet::Currency::fromUnits(sqlite3_column_int64(s, 3))),
                      jet::Value::currency(jet::Currency::fromUnits(sqlite3_column_int64(s, 4)))});
             });
        // Numeros.Asiento is set to the highest entry number copied.
        year2024->execute("UPDATE Numeros SET Asiento = (SELECT Max(Asiento) FROM Asientos)");
        year2024->commit();
        sqlite3_close(source);
        // Checked after the source is closed, so a failure does not leave the handle open.
        ASSERT_FALSE(accumulated.empty());
    }

    test::TempDir dir;
    std::unique_ptr<jet::Database> year2024 = test::freshExercise(dir, "E2024.mdb");
    std::unique_ptr<jet::Database> year2025 = test::freshExercise(dir, "E2025.mdb");
    // A scratch database created in the folder and passed to OpeningEntry.
    std::unique_ptr<jet::Database> scratch =
        jet::Database::open(dir.file("Temporal.mdb"), {.create = true});
    std::string accumulated;
    ScriptedInteraction ui;
};

TEST_F(YearEndGeneratedBook, OpeningBalancesAreClosingBalancesAndResultsAreAbsorbed) {
    // The year's balances come from every entry but 9999999, taken before the closing exists.
    const Balances year = balancesOf(*year2024, "Asiento <> 9999999");
    ui.queueAnswer(Answer::Yes);
    const YearEndOutcome closed = ClosingEntry(*year2024, ui).generate(QStringLiteral("CI"), false);
    ASSERT_TRUE(closed.generated()) << closed.message.toStdString();
    ui.queueAnswer(Answer::Yes);
    const YearEndOutcome opened =
        OpeningEntry(*year2025, *scratch, ui)
            .generate({QStringLiteral("E2024"), QString::fromStdString(dir.file("E2024.mdb"))},
                      test::fixturePassword());
    ASSERT_TRUE(opened.generated()) << opened.message.toStdString();

    // After the closing entry every account of 2024 is at zero.
    for (const auto& [account, balance] : balancesOf(*year2024, "1 = 1"))
        EXPECT_EQ(balance, 0) << account;
    const Balances opening = balancesOf(*year2025, "Asiento = 1");
    std::int64_t result = 0;
    for (const auto& [account, balance] : year) {
        // Result accounts are not carried into the opening; their balances add up to the year's
        // result.
        if (account[0] == '4' || account[0] == '5') {
            result += balance;
            EXPECT_EQ(opening.count(account), 0u) << account;
        } else if (account != accumulated) {
            // Each balance-sheet account opens with the same signed balance it had over the year,
            // and an account absent from the opening must have had zero.
            EXPECT_EQ(opening.count(account) ? opening.at(account) : 0, balance) << account;
        }
    }
    // A nonzero result makes the absorption check below mean something.
    EXPECT_NE(result, 0);
    const std::int64_t before = year.count(accumulated) ? year.at(accumulated) : 0;
    // The accumulated-results account opens with its own balance plus the whole result.
    EXPECT_EQ(opening.at(accumulated), before + result);
    for (auto* db : {year2024.get(), year2025.get()}) {
        const auto problems = checkBook(*db);
        // The streamed message is built only when the expectation fails, so front() is reached
        // only on a non-empty list.
        EXPECT_TRUE(problems.empty()) << problemText(problems.front()).toStdString();
    }
}

} // namespace
} // namespace zorv
