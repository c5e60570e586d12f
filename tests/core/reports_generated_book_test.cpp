// The books cross-checked on a generated book (bench/gen_book.py, a few thousand lines, a
// chart of four levels) with an R.E.I. entry added: the Diario's grand totals are the sums
// of the lines and balance; Sumas y Saldos balances and adds up to the Diario of the same
// year; in the Balance every account shows the sum of its subtree and the roots sum to 0.
#include "core/common/scripted_interaction.h"
#include "core/journal/book_check.h"
#include "core/reports/adjusted_balance.h"
#include "core/reports/balance_report.h"
#include "core/reports/journal_book.h"
#include "core/reports/rei_entry.h"
#include "core/reports/trial_balance.h"
#include "db_fixtures.h"

#include "accounts_fixtures.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <map>

namespace zorv {
namespace {

// Passed to the generator and part of the file name it writes, book_3000.sqlite.
constexpr int kLines = 3000;

// Sums of one account, in ten-thousandths.
using Balances = std::map<std::string, std::int64_t>;

// The book is generated once for the suite into s_dir. Each test then loads it into its own fresh
// exercise, so a test may change its copy freely.
class GeneratedBook : public testing::Test {
protected:
    // Needs /usr/bin/python3 and the script under ZORV_SOURCE_DIR. The generator's output is
    // discarded, and only an exit status of 0 is checked.
    static void SetUpTestSuite() {
        s_dir = new test::TempDir;
        const std::string command =
            "/usr/bin/python3 " ZORV_SOURCE_DIR "/bench/gen_book.py --only sqlite --lines " +
            std::to_string(kLines) + " --out '" + s_dir->path().string() + "' > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    static void TearDownTestSuite() { delete s_dir; }

    // Order matters here. load fills m_parent and m_postable, which the R.E.I. lines need, and
    // every line goes through addLine so the expected sums include it. 12345600 ten-thousandths is
    // 1234.56, moved from the first postable account to the last.
    void SetUp() override {
        m_exercise = test::freshExercise(m_dir);
        load(s_dir->file("book_" + std::to_string(kLines) + ".sqlite"));
        // The R.E.I. entry on the last day: every book counts it alike.
        m_exercise->execute("INSERT INTO Asientos (Asiento, Fecha, Detalle) "
                            "VALUES (9999998, #12/31/2024#, 'ASIENTO R.E.I.')");
        addLine(9999998, m_postable.front(), 12345600, 0);
        addLine(9999998, m_postable.back(), 0, 12345600);
        m_scratch = jet::Database::open(m_dir.file("Temporal.mdb"), {.create = true});
    }

    // The generated chart, entries and lines through the SQL layer, as an exercise holds them.
    void load(const std::string& path) {
        // The source is opened read-only, and all inserts run in one transaction committed at the
        // end.
        sqlite3* source = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &source, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        m_exercise->beginTransaction();
        each(source, "SELECT Numero, Nombre, IMPUTABLE, Sumariza FROM PlanCuentas",
             [&](sqlite3_stmt* s) {
                 const std::string code = text(s, 0);
                 m_exercise->execute("INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, "
                                     "Sumariza) VALUES (?, ?, ?, ?)",
                                     {jet::Value::text(code), jet::Value::text(text(s, 1)),
                                      jet::Value::integer(sqlite3_column_int(s, 2)),
                                      jet::Value::text(text(s, 3))});
                 // A Null Sumariza reads as an empty string, which subtreeBalances takes as the
                 // end of the chain.
                 m_parent[code] = text(s, 3);
                 // An IMPUTABLE value of 0 marks a postable account here; codes are kept in the
                 // order the source returns them.
                 if (sqlite3_column_int(s, 2) == 0) m_postable.push_back(code);
             });
        each(source, "SELECT Asiento, Fecha, Detalle FROM Asientos", [&](sqlite3_stmt* s) {
            m_exercise->execute("INSERT INTO Asientos (Asiento, Fecha, Detalle) VALUES (?, ?, ?)",
                                {jet::Value::integer(sqlite3_column_int64(s, 0)),
                                 jet::Value::date(dateOf(text(s, 1))),
                                 jet::Value::text(text(s, 2))});
        });
        // Ordered by ID so lines keep the source's order.
        each(source, "SELECT Asiento, Fecha, Cuenta, Debe, Haber FROM Asientos_Items ORDER BY ID",
             [&](sqlite3_stmt* s) {
                 addLine(sqlite3_column_int64(s, 0), text(s, 2), sqlite3_column_int64(s, 3),
                         sqlite3_column_int64(s, 4), dateOf(text(s, 1)));
             });
        m_exercise->commit();
        sqlite3_close(source);
    }

    // Inserts the line and records its expected effects: the account's own net (debe minus haber)
    // and the running debit and credit totals, all in ten-thousandths.
    void addLine(qint64 entry, const std::string& account, std::int64_t debe, std::int64_t haber,
                 jet::DateTime date = *jet::DateTime::fromParts(2024, 12, 31)) {
        m_exercise->execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) "
                            "VALUES (?, ?, ?, ?, ?)",
                            {jet::Value::integer(entry), jet::Value::date(date),
                             jet::Value::text(account),
                             jet::Value::currency(jet::Currency::fromUnits(debe)),
                             jet::Value::currency(jet::Currency::fromUnits(haber))});
        m_own[account] += debe - haber;
        m_debits += debe;
        m_credits += haber;
    }

    // Every account's balance as the sum of its own and its descendants' lines.
    Balances subtreeBalances() const {
        // Each account's own net is added to it and to every ancestor, following m_parent until an
        // empty parent. For example, 500 on an account with chain 1.1.01, 1.1, 1 adds 500 to all
        // three. at() needs every parent code to be in the chart.
        Balances out;
        for (const auto& [account, amount] : m_own)
            for (std::string a = account; !a.empty(); a = m_parent.at(a))
                out[a] += amount;
        return out;
    }

    // A Null column becomes an empty string.
    static std::string text(sqlite3_stmt* s, int column) {
        const auto* t = sqlite3_column_text(s, column);
        return t ? reinterpret_cast<const char*>(t) : "";
    }
    // Reads a text date as year-month-day by position: 2024-03-15 gives 2024, 3, 15.
    static jet::DateTime dateOf(const std::string& iso) {
        return *jet::DateTime::fromParts(std::stoi(iso.substr(0, 4)), std::stoi(iso.substr(5, 2)),
                                         std::stoi(iso.substr(8, 2)));
    }
    // Calls row once per result row; a failed prepare fails the test and returns before stepping.
    template <typename Row> static void each(sqlite3* db, const char* sql, Row row) {
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        while (sqlite3_step(s) == SQLITE_ROW)
            row(s);
        sqlite3_finalize(s);
    }
    // The amounts of a work table query, in ten-thousandths.
    std::vector<std::int64_t> amounts(const std::string& sql) {
        std::vector<std::int64_t> out;
        jet::Cursor c = m_scratch->query(sql);
        while (c.next())
            for (std::size_t i = 0; i < c.columns().size(); ++i)
                out.push_back(c.value(int(i)).isNull() ? 0 : c.value(int(i)).toCurrency().units);
        return out;
    }

    static jet::DateTime day(int month, int d) { return *jet::DateTime::fromParts(2024, month, d); }

    // Shared by every test of the suite; the suite hooks create and delete it.
    static test::TempDir* s_dir;
    test::TempDir m_dir;
    std::unique_ptr<jet::Database> m_exercise;
    std::unique_ptr<jet::Database> m_scratch;
    ScriptedInteraction m_ui;
    std::map<std::string, std::string> m_parent;
    std::vector<std::string> m_postable;
    Balances m_own;
    std::int64_t m_debits = 0, m_credits = 0;
};

test::TempDir* GeneratedBook::s_dir = nullptr;

TEST_F(GeneratedBook, DiarioAndSumasAddUpToTheLinesAndBalance) {
    // The loaded book plus the R.E.I. entry must balance before the reports are compared with
    // these sums.
    ASSERT_EQ(m_debits, m_credits);
    JournalBookRequest diario;
    diario.from = day(1, 1);
    diario.to = day(12, 31);
    ASSERT_EQ(JournalBook(*m_exercise, *m_scratch, m_ui).build(diario, m_ui.progress()),
              ReportOutcome::Built);
    EXPECT_EQ(amounts("SELECT Sum(Debe), Sum(Haber) FROM Informe"),
              (std::vector<std::int64_t>{m_debits, m_credits}));

    TrialBalanceRequest sumas;
    sumas.from = day(1, 1);
    sumas.to = day(12, 31);
    sumas.fromAccount = QStringLiteral("1");
    sumas.toAccount = QStringLiteral("99999999");
    ASSERT_EQ(TrialBalanceReport(*m_exercise, *m_scratch, m_ui).build(sumas, m_ui.progress()),
              ReportOutcome::Built);
    // The columns, and the totals the last row carries, are the Diario's sums.
    EXPECT_EQ(amounts("SELECT Sum(Debe), Sum(Haber), Sum(Saldo) FROM Informe"),
              (std::vector<std::int64_t>{m_debits, m_credits, 0}));
    // Values come flattened row by row, so the last three are the last row's totals.
    const std::vector<std::int64_t> totals =
        amounts("SELECT TotDebe, TotHaber, TotSaldo FROM Informe");
    ASSERT_GE(totals.size(), 3u);
    EXPECT_EQ(std::vector<std::int64_t>(totals.end() - 3, totals.end()),
              (std::vector<std::int64_t>{m_debits, m_credits, 0}));
    // Neither report showed a message or asked for input.
    EXPECT_TRUE(m_ui.events().empty());
}

TEST_F(GeneratedBook, BalanceGivesEveryAccountItsSubtreeAndTheRootsSumToZero) {
    BalanceRequest r;
    r.from = day(1, 1);
    r.to = day(12, 31);
    r.fromAccount = QStringLiteral("1");
    r.toAccount = QStringLiteral("99999999");
    ASSERT_EQ(BalanceReport(*m_exercise, *m_scratch, m_ui).build(r, m_ui.progress()),
              ReportOutcome::Built);
    const Balances expected = subtreeBalances();
    // Rows marked X are left out; the rest must be exactly one per chart account.
    jet::Cursor c =
        m_scratch->query("SELECT Cuenta, Saldo, Col FROM Informe WHERE Imputable <> 'X'");
    std::int64_t roots = 0;
    int rows = 0;
    while (c.next()) {
        const std::string account = c.value(0).toText();
        const std::int64_t saldo = c.value(1).isNull() ? 0 : c.value(1).toCurrency().units;
        const auto it = expected.find(account);
        // An account missing from expected has no lines in its subtree and must show 0.
        EXPECT_EQ(saldo, it == expected.end() ? 0 : it->second) << account;
        // Col 1 marks a root, and the roots together must net to zero because the book balances.
        if (c.value(2).toInt() == 1) roots += saldo;
        ++rows;
    }
    EXPECT_EQ(rows, int(m_parent.size()));
    EXPECT_EQ(roots, 0);
    EXPECT_TRUE(m_ui.events().empty());
}

// A year with a monthly index series shaped like 2024's (steep at first, then slowing):
// the R.E.I. entry balances and keeps the book sound, and afterwards every adjustable
// account's recorded balance is its adjusted balance to the cent.
TEST_F(GeneratedBook, ReiEntryCarriesEveryAdjustableAccountToItsAdjustedBalance) {
    // The R.E.I. entry added in SetUp is removed, so the one ReiEntry writes is the only such
    // entry.
    m_exercise->execute("DELETE FROM Asientos_Items WHERE Asiento = 9999998");
    m_exercise->execute("DELETE FROM Asientos WHERE Asiento = 9999998");
    // Each month's index is the previous one times 1 plus that month's rate, starting from January
    // at 7694.0075; February is 7694.0075 × 1.132 ≈ 8709.6165.
    const double rates[12] = {.206, .132, .110, .088, .042, .046,
                              .040, .042, .035, .027, .024, .027};
    std::string months = "7694.0075";
    double index = 7694.0075;
    for (int m = 1; m < 12; ++m) {
        index *= 1 + rates[m];
        months += ", " + std::to_string(index);
    }
    m_exercise->execute("INSERT INTO Indices ([Year], Enero, febrero, marzo, abril, mayo, junio, "
                        "julio, agosto, septiembre, octubre, noviembre, diciembre) VALUES (2024, " +
                        months + ")");
    // Assets and equity are restated; the R.E.I. account is the last postable one.
    m_exercise->execute("UPDATE PlanCuentas SET TipoAjuste = IIf(Left(Numero, 1) IN ('1', '3'), "
                        "'1', '0')");
    m_exercise->execute("UPDATE Opciones SET REI = ?", {jet::Value::text(m_postable.back())});
    AdjustedRequest r;
    r.from = day(1, 1);
    r.to = day(12, 31);
    r.closingMonth = 12;
    r.closingYear = 2024;
    // Adjusted balances are taken before the entry exists, so they can be compared with the
    // recorded balances afterwards.
    const Adjustment before = computeAdjustment(*m_exercise, r, m_ui);
    ASSERT_FALSE(before.refusal);

    const ReiResult rei = ReiEntry(*m_exercise, m_ui).generate(r);
    ASSERT_EQ(rei.status, ReiResult::Status::Generated) << rei.message.toStdString();
    // checkBook finds nothing wrong with the book once the entry is in.
    EXPECT_TRUE(checkBook(*m_exercise).empty());
    const BalanceAmounts after =
        periodBalances(*m_exercise, BalanceRequest{r.from, r.to, {}, {}, false});
    int adjustable = 0;
    for (const auto& [key, account] : before.accounts) {
        if (!account.adjustable) continue;
        ++adjustable;
        // Each adjustable account's recorded saldo must equal its adjusted amount rounded to 2
        // decimals.
        EXPECT_EQ(after.at(key).saldo, account.adjusted.toCurrency(2)) << key;
    }
    // Requires many adjustable accounts, so the loop above cannot pass by checking nothing.
    EXPECT_GT(adjustable, 50);
    // The adjusted balance leaves the R.E.I. entry out: it is the same afterwards.
    const Adjustment again = computeAdjustment(*m_exercise, r, m_ui);
    for (const auto& [key, account] : before.accounts) {
        if (!account.adjustable) continue;
        EXPECT_TRUE(again.accounts.at(key).adjusted == account.adjusted) << key;
    }
}

} // namespace
} // namespace zorv
