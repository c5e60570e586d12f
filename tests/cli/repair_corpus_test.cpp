// A corpus of damaged exercises repaired through zorv-cli: a generated 300-entry book with
// 1, 16 or 256 bytes altered, a zeroed page or its last tenth cut, a few seeds each. After
// each repair the book is whole (integrity, every entry balanced on accounts of the chart),
// `report mayor` runs, and every entry not back whole is named in the summary. The share of
// entries recovered per kind is printed.
#include "cli_run.h"
#include "jet/database.h"
#include "jet/defaults.h"
#include "support/sql_script.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using zorv::test::CliRun;

// Each number from 1 to kEntries is written by writeBook and checked by wholeEntries, and must be
// named in the summary when it is not whole; the printed share divides by kEntries times
// kSeedsPerKind.
constexpr int kEntries = 300;
// Maps a byte offset to its 1-based page (offset / kPage + 1), and sets the boundaries on which
// pages are zeroed or kept whole.
constexpr std::size_t kPage = 4096;

// Entry n has 2 to 4 lines: debits on 1101/1102, the credit on 4101 or 2101.
int linesOf(int n) {
    // Cycles through 2, 3 and 4 as n grows: entry 5 has 2 + 5 % 3 = 4 lines, three debits and the
    // credit.
    return 2 + n % 3;
}
std::int64_t debitOf(int n, int line) {
    return std::int64_t(n) * 1000 + line * 7;
}

std::string bytesOf(const std::string& path) {
    return zorv::test::readFile(path);
}

// The pages SQLite reads before anything else and the password verifier's: damage there is
// refused with its own message (repair_test covers it), so the corpus leaves them alone.
std::set<std::size_t> pagesLeftAlone(jet::Database& db) {
    // Page 1 is always spared. The query adds the root page of zorv_meta and of each index on it,
    // since sqlite_schema lists indexes under their table's tbl_name.
    std::set<std::size_t> pages{1};
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db.handle(),
                       "SELECT rootpage FROM sqlite_schema WHERE tbl_name = 'zorv_meta'", -1,
                       &statement, nullptr);
    // Each row is one root page number.
    while (sqlite3_step(statement) == SQLITE_ROW)
        pages.insert(std::size_t(sqlite3_column_int64(statement, 0)));
    sqlite3_finalize(statement);
    return pages;
}

using Damage = std::function<void(std::string&, const std::set<std::size_t>&, unsigned seed)>;

Damage alterBytes(int count) {
    // Picks count byte offsets at random from the whole file and skips any offset whose page is
    // spared; the seed makes each run pick the same bytes.
    return [count](std::string& bytes, const std::set<std::size_t>& spared, unsigned seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<std::size_t> at(0, bytes.size() - 1);
        std::uniform_int_distribution<int> value(1, 255);
        for (int done = 0; done < count;) {
            const std::size_t i = at(random);
            // Offset 5000 lies in page 5000 / 4096 + 1 = 2.
            if (spared.count(i / kPage + 1)) continue;
            // XOR with a value from 1 to 255 always changes the byte.
            bytes[i] = char(bytes[i] ^ value(random));
            ++done;
        }
    };
}

void zeroPage(std::string& bytes, const std::set<std::size_t>& spared, unsigned seed) {
    // Picks one whole page, chosen by the seed, among pages 2 to the last whole page, and draws
    // again while the pick is spared.
    std::mt19937 random(seed);
    const std::size_t pages = bytes.size() / kPage;
    std::uniform_int_distribution<std::size_t> page(2, pages);
    std::size_t chosen = page(random);
    while (spared.count(chosen))
        chosen = page(random);
    // Page p covers bytes (p - 1) * 4096 up to p * 4096 - 1, so page 3 is bytes 8192 to 12287.
    std::fill_n(bytes.begin() + long((chosen - 1) * kPage), kPage, '\0');
}

void cutLastTenth(std::string& bytes, const std::set<std::size_t>&, unsigned) {
    // Keeps nine tenths, rounded down to whole pages: 1,000,000 bytes keep 900,000 / 4096 = 219
    // pages, which is 897,024 bytes. The spared set and the seed are ignored here.
    bytes.resize(bytes.size() * 9 / 10 / kPage * kPage);
}

struct Kind {
    const char* name;
    Damage damage;
};

// Each kind runs on kSeedsPerKind copies of the same book, with seeds from 1 up, and prints one
// share.
const Kind kKinds[] = {
    {"1 byte", alterBytes(1)},
    {"16 bytes", alterBytes(16)},
    {"256 bytes", alterBytes(256)},
    {"página en cero", zeroPage},
    {"último 10 % cortado", cutLastTenth},
};
constexpr unsigned kSeedsPerKind = 3; // a few files per kind keep the suite quick

// Every number the summary names: "3, 7 a 12" on its lines about entries.
std::set<std::int64_t> namedEntries(const std::string& summary) {
    // Lines that start with neither heading are skipped, so numbers elsewhere in the summary are
    // not counted.
    std::set<std::int64_t> named;
    std::istringstream lines(summary);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Asientos", 0) != 0 && line.rfind("Números de asiento", 0) != 0) continue;
        // Reads the text after the first colon. On a line without one, find returns npos, and npos
        // + 1 wraps to 0, so the whole line is read.
        const std::string list = line.substr(line.find(':') + 1);
        // Each match is either one number or a range such as "7 a 12"; a range adds every number
        // from 7 to 12.
        static const std::regex item(R"((\d+)(?: a (\d+))?)");
        for (std::sregex_iterator it(list.begin(), list.end(), item), end; it != end; ++it) {
            const std::int64_t first = std::stoll((*it)[1]);
            const std::int64_t last = (*it)[2].matched ? std::stoll((*it)[2]) : first;
            for (std::int64_t n = first; n <= last; ++n)
                named.insert(n);
        }
    }
    return named;
}

class RepairCorpus : public testing::Test {
protected:
    // Builds one book for the whole suite: the program's template, the ledger seed, then the
    // generated entries. The spared pages are read from that final book, so they match the bytes
    // each test damages.
    static void SetUpTestSuite() {
        s_dir = new zorv::test::TempDir;
        const std::string book = s_dir->file("Libro.mdb");
        const CliRun made = zorv::test::runCli(*s_dir, "template '" + book + "'");
        ASSERT_EQ(made.status, 0) << made.err;
        // Opened with the default password, as the damaged copies are opened later.
        auto db = jet::Database::open(book, {.password = jet::kDefaultDatabasePassword});
        for (const auto& s : zorv::test::readScript(ZORV_SOURCE_DIR "/tests/data/ledger/seed.sql"))
            db->execute(s.sql);
        writeBook(*db);
        // Allocated here and freed in TearDownTestSuite.
        s_spared = new std::set<std::size_t>(pagesLeftAlone(*db));
    }
    static void TearDownTestSuite() {
        delete s_spared;
        delete s_dir;
    }

    static void writeBook(jet::Database& db) {
        // The seed's entries and lines are removed first, so the book holds exactly entries 1 to
        // kEntries.
        db.execute("DELETE FROM Asientos_Items");
        db.execute("DELETE FROM Asientos");
        db.beginTransaction();
        for (int n = 1; n <= kEntries; ++n) {
            // Month 1 + n % 3 and day 1 + n % 28 keep every date in the first quarter of 2024, the
            // period the ledger report is run on; entry 5 is dated #3/6/2024#.
            const std::string date =
                "#" + std::to_string(1 + n % 3) + "/" + std::to_string(1 + n % 28) + "/2024#";
            const jet::Params number = jet::Params().add(jet::Value::integer(n));
            db.execute("INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (?, " + date +
                           ", 'FC', 'Asiento generado')",
                       number);
            std::int64_t total = 0;
            for (int line = 1; line < linesOf(n); ++line) {
                total += debitOf(n, line);
                db.execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, "
                           "Haber) VALUES (?, " +
                               date + ", ?, 'Debe', ?, 0)",
                           jet::Params()
                               .add(jet::Value::integer(n))
                               .add(jet::Value::text(line == 1 ? "1101" : "1102"))
                               .add(jet::Value::integer(debitOf(n, line))));
            }
            // Odd entries credit 4101, even ones 2101.
            db.execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) "
                       "VALUES (?, " +
                           date + ", ?, 'Haber', 0, ?)",
                       jet::Params()
                           .add(jet::Value::integer(n))
                           .add(jet::Value::text(n % 2 ? "4101" : "2101"))
                           .add(jet::Value::integer(total)));
        }
        // Numeros is left holding kEntries, the last entry number written.
        db.execute("DELETE FROM Numeros");
        db.execute("INSERT INTO Numeros (Asiento) VALUES (?)",
                   jet::Params().add(jet::Value::integer(kEntries)));
        db.commit();
    }

    // The entries of 1 .. kEntries back exactly as written.
    static std::set<std::int64_t> wholeEntries(jet::Database& db) {
        std::set<std::int64_t> whole;
        // The inner join leaves out entries with no lines, so those never count as whole.
        jet::Cursor c = db.query("SELECT a.Asiento, Count(i.ID), Sum(i.Debe) FROM Asientos AS a "
                                 "INNER JOIN Asientos_Items AS i ON a.Asiento = i.Asiento "
                                 "GROUP BY a.Asiento");
        while (c.next()) {
            const int n = int(c.value(0).toInt());
            std::int64_t debits = 0;
            for (int line = 1; line < linesOf(n); ++line)
                debits += debitOf(n, line);
            // Currency units are ten-thousandths. Entry 5's debits, 5007 + 5014 + 5021 = 15042,
            // must sum to 150,420,000 units; the credit line adds 0 to Debe.
            const auto sum = c.value(2).toCurrency().units;
            // A number outside 1 .. kEntries, a wrong line count or a wrong debit sum leaves the
            // entry out.
            if (n >= 1 && n <= kEntries && c.value(1).toInt() == linesOf(n) &&
                sum == debits * 10000)
                whole.insert(n);
        }
        return whole;
    }

    static std::int64_t countOf(jet::Database& db, const std::string& sql) {
        jet::Cursor c = db.query(sql);
        // Returns -1 when the query gives no row, which fails the callers' comparison with 0.
        return c.next() ? c.value(0).toInt() : -1;
    }

    // What the book must never hold after a repair: an unbalanced entry, a line without its
    // entry or on an account missing from the chart.
    static void expectSoundBook(jet::Database& db, const std::string& label) {
        EXPECT_EQ(countOf(db, "SELECT Count(*) FROM (SELECT Asiento FROM Asientos_Items GROUP "
                              "BY Asiento HAVING Sum(Debe) <> Sum(Haber))"),
                  0)
            << label;
        EXPECT_EQ(countOf(db, "SELECT Count(*) FROM Asientos_Items AS i WHERE i.Asiento IS NULL "
                              "OR NOT EXISTS (SELECT 1 FROM Asientos AS a WHERE a.Asiento = "
                              "i.Asiento) OR NOT EXISTS (SELECT 1 FROM PlanCuentas AS p WHERE "
                              "p.Numero = i.Cuenta)"),
                  0)
            << label << ": lines without their entry or account";
    }

    static zorv::test::TempDir* s_dir;
    static std::set<std::size_t>* s_spared;
};

// Both pointers are null until SetUpTestSuite runs.
zorv::test::TempDir* RepairCorpus::s_dir = nullptr;
std::set<std::size_t>* RepairCorpus::s_spared = nullptr;

TEST_F(RepairCorpus, EveryDamagedBookComesBackUsableWithEveryLostEntryNamed) {
    // The undamaged bytes are read once, and each seed starts from a fresh copy.
    const std::string book = bytesOf(s_dir->file("Libro.mdb"));
    for (const Kind& kind : kKinds) {
        int recovered = 0;
        for (unsigned seed = 1; seed <= kSeedsPerKind; ++seed) {
            const std::string label = std::string(kind.name) + ", semilla " + std::to_string(seed);
            // A fresh program directory for each seed holds the report templates and
            // Archivos/Empresa.mdb, so the report run below finds the exercise by name.
            zorv::test::TempDir home;
            fs::create_directories(home.path() / "Archivos");
            for (const auto& entry : fs::directory_iterator(ZORV_SOURCE_DIR "/templates"))
                fs::copy_file(entry.path(), home.path() / entry.path().filename());
            const std::string file = home.file("Archivos/Empresa.mdb");
            std::string bytes = book;
            // The same kind and seed always damage the same bytes, so a failing label can be rerun
            // exactly.
            kind.damage(bytes, *s_spared, seed);
            std::ofstream(file, std::ios::binary) << bytes;

            const CliRun repaired = zorv::test::runCli(home, "repair --db '" + file + "'");
            // Exit status 0: the book check of the repaired book found nothing.
            ASSERT_EQ(repaired.status, 0) << label << "\n" << repaired.out << repaired.err;
            std::set<std::int64_t> whole;
            {
                // Scoped so the handle is destroyed before the report runs on the same file.
                auto db = jet::Database::open(file, {.password = jet::kDefaultDatabasePassword});
                expectSoundBook(*db, label);
                whole = wholeEntries(*db);
            }
            const std::set<std::int64_t> named = namedEntries(repaired.out);
            // Each entry from 1 to kEntries that is not whole must appear in the summary; named
            // entries that are whole are not checked.
            for (std::int64_t n = 1; n <= kEntries; ++n) {
                if (whole.count(n)) continue;
                EXPECT_TRUE(named.count(n)) << label << ": entry " << n << " not named\n"
                                            << repaired.out;
            }
            // Summed over the seeds of this kind: with 300 entries and 3 seeds, 855 whole entries
            // print 95 %.
            recovered += int(whole.size());

            const CliRun ledger = zorv::test::runCli(
                home, "report mayor --exercise Empresa --home '" + home.path().string() +
                          "' --desde 01/01/2024 --hasta 31/03/2024 --format txt --out '" +
                          home.file("mayor.txt") + "'");
            EXPECT_EQ(ledger.status, 0) << label << "\n" << ledger.err;
        }
        std::cout << "Recuperado (" << kind.name
                  << "): " << 100.0 * recovered / (kEntries * kSeedsPerKind)
                  << " % de los asientos\n";
    }
}

} // namespace
