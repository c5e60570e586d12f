// The fault-injecting VFS fails exactly the operation asked for, and SQLite survives a
// failure at any step of a save: the entry is then whole or absent, never torn.
#include "support/fault_vfs.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using zorv::test::FaultVfs;

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, Closer>;

Connection openDatabase(const std::string& path, const char* vfs) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    return Connection(db);
}

int exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

std::string text(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    std::string value;
    if (sqlite3_step(statement) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return value;
}

constexpr const char* kSaveEntry =
    "BEGIN IMMEDIATE;"
    "INSERT INTO Asientos(Id) VALUES (1);"
    "INSERT INTO Movimientos(Asiento, Importe) VALUES (1, 100), (1, -60), (1, -40);"
    "COMMIT";

// A fresh ledger on the faulty VFS in `journalMode`, with the counts zeroed.
Connection openLedger(const std::string& path, const std::string& journalMode) {
    FaultVfs::install();
    Connection db = openDatabase(path, FaultVfs::kName);
    exec(db.get(), "PRAGMA journal_mode = " + journalMode +
                       "; PRAGMA synchronous = FULL;"
                       "CREATE TABLE Asientos(Id INTEGER PRIMARY KEY);"
                       "CREATE TABLE Movimientos(Asiento INTEGER, Importe INTEGER);");
    FaultVfs::reset();
    return db;
}

TEST(FaultVfsSelftest, FailsTheChosenWriteOnceThenWritesAgain) {
    zorv::test::TempDir dir;
    Connection db = openLedger(dir.file("Cuentas.mdb"), "DELETE");

    FaultVfs::failAfter(1);
    EXPECT_EQ(exec(db.get(), "INSERT INTO Asientos(Id) VALUES (1)"), SQLITE_IOERR);
    EXPECT_EQ(sqlite3_extended_errcode(db.get()), SQLITE_IOERR_WRITE);
    EXPECT_EQ(FaultVfs::failureCount(), 1);

    EXPECT_EQ(exec(db.get(), "INSERT INTO Asientos(Id) VALUES (2)"), SQLITE_OK);
    EXPECT_EQ(text(db.get(), "SELECT group_concat(Id) FROM Asientos"), "2");
    EXPECT_EQ(FaultVfs::failureCount(), 1);
    EXPECT_GT(FaultVfs::operationCount(), 2) << "journal and database writes and syncs";
}

TEST(FaultVfsSelftest, ACountPastTheLastOperationInjectsNothing) {
    zorv::test::TempDir dir;
    Connection db = openLedger(dir.file("Cuentas.mdb"), "DELETE");
    FaultVfs::failAfter(1000);
    EXPECT_EQ(exec(db.get(), kSaveEntry), SQLITE_OK);
    EXPECT_EQ(FaultVfs::failureCount(), 0);
    FaultVfs::reset();
}

class FaultAtEveryStep : public ::testing::TestWithParam<const char*> {};

TEST_P(FaultAtEveryStep, TheEntryIsWholeOrAbsent) {
    int operations = 0;
    {
        zorv::test::TempDir dir;
        Connection db = openLedger(dir.file("Cuentas.mdb"), GetParam());
        ASSERT_EQ(exec(db.get(), kSaveEntry), SQLITE_OK);
        operations = FaultVfs::operationCount();
    }
    ASSERT_GT(operations, 3);
    for (int nth = 1; nth <= operations; ++nth) {
        zorv::test::TempDir dir;
        const std::string path = dir.file("Cuentas.mdb");
        {
            Connection db = openLedger(path, GetParam());
            FaultVfs::failAfter(nth);
            const int rc = exec(db.get(), kSaveEntry);
            EXPECT_EQ(FaultVfs::failureCount(), 1) << "operation " << nth;
            if (rc != SQLITE_OK) exec(db.get(), "ROLLBACK");
            FaultVfs::reset();
        }
        Connection check = openDatabase(path, nullptr); // rolls back a hot journal
        EXPECT_EQ(text(check.get(), "PRAGMA integrity_check"), "ok") << "operation " << nth;
        const std::string saved = text(check.get(), "SELECT (SELECT count(*) FROM Asientos) || "
                                                    "'/' || (SELECT count(*) FROM Movimientos)");
        EXPECT_TRUE(saved == "0/0" || saved == "1/3") << "operation " << nth << ": " << saved;
    }
}

INSTANTIATE_TEST_SUITE_P(Journal, FaultAtEveryStep, ::testing::Values("DELETE", "WAL"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
