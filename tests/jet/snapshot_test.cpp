// Snapshots: intact copies of a database another process keeps writing, damaged copies
// refused, and the destination replaced whole or left alone.
#include "jet/durability.h"
#include "jet/error.h"
#include "jet/snapshot.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using jet::StorageKind;

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, Closer>;

Connection openDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    return Connection(db);
}

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string text(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    std::string value;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* column = sqlite3_column_text(statement, 0);
        value = column ? reinterpret_cast<const char*>(column) : "";
    }
    sqlite3_finalize(statement);
    return value;
}

long long number(sqlite3* db, const char* sql) {
    return std::stoll(text(db, sql));
}

int errorNumberOf(sqlite3* source, const std::string& destination) {
    try {
        jet::snapshotDatabase(source, destination);
    } catch (const jet::Error& error) {
        return error.number();
    }
    return 0;
}

// Entries with their lines and a running count near the start of the file, as a save
// writes them: one transaction per entry, touching pages far apart.
constexpr const char* kSchema =
    "CREATE TABLE Totales(Id INTEGER PRIMARY KEY, Asientos INTEGER NOT NULL);"
    "INSERT INTO Totales VALUES (1, 0);"
    "CREATE TABLE Asientos(Id INTEGER PRIMARY KEY, Lineas INTEGER NOT NULL);"
    "CREATE TABLE Movimientos(Id INTEGER PRIMARY KEY, Asiento INTEGER NOT NULL "
    "  REFERENCES Asientos(Id), Detalle BLOB);"
    "CREATE INDEX MovimientosAsiento ON Movimientos(Asiento);";

constexpr const char* kCountEntry = "UPDATE Totales SET Asientos = Asientos + 1;";
constexpr const char* kInsertLine = "INSERT INTO Movimientos(Asiento, Detalle) "
                                    "VALUES ((SELECT max(Id) FROM Asientos), randomblob(300));";

bool writeEntry(sqlite3* db, int entry) {
    const int lines = 2 + entry % 4;
    std::string sql = "BEGIN IMMEDIATE; INSERT INTO Asientos(Lineas) VALUES (" +
                      std::to_string(lines) + ");" + kCountEntry;
    for (int i = 0; i < lines; ++i)
        sql += kInsertLine;
    if (exec(db, (sql + "COMMIT").c_str())) return true;
    exec(db, "ROLLBACK");
    return false;
}

// The entries whose line count does not match their header, lines without a header, and
// how far the running count is off.
constexpr const char* kTornEntries =
    "SELECT (SELECT abs(Asientos - (SELECT count(*) FROM Asientos)) FROM Totales) + "
    "(SELECT count(*) FROM Asientos a WHERE a.Lineas <> "
    "  (SELECT count(*) FROM Movimientos m WHERE m.Asiento = a.Id)) + "
    "(SELECT count(*) FROM Movimientos m WHERE NOT EXISTS "
    "  (SELECT 1 FROM Asientos a WHERE a.Id = m.Asiento))";

void createLedger(const std::string& path, StorageKind kind, int entries) {
    Connection db = openDatabase(path);
    jet::applyDurability(db.get(), kind);
    ASSERT_TRUE(exec(db.get(), kSchema));
    ASSERT_TRUE(exec(db.get(), "BEGIN"));
    for (int i = 0; i < entries; ++i) {
        exec(db.get(), ("INSERT INTO Asientos(Lineas) VALUES (" + std::to_string(2 + i % 4) + ");" +
                        kCountEntry)
                           .c_str());
        for (int l = 0; l < 2 + i % 4; ++l)
            exec(db.get(), kInsertLine);
    }
    ASSERT_TRUE(exec(db.get(), "COMMIT"));
}

// A process saving entries until its pipe is closed; exits 0 when every save went through.
// It pauses a moment between saves: with the rollback journal a writer that never pauses
// keeps readers out for good (SQLite's locks are not fair), and no office saves that fast.
class Writer {
public:
    Writer(const std::string& path, StorageKind kind) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
        m_pid = fork();
        if (m_pid == 0) {
            ::close(fds[1]);
            run(path, kind, fds[0]);
        }
        ::close(fds[0]);
        m_stop = fds[1];
    }
    ~Writer() {
        if (m_pid > 0) stop();
    }
    int stop() {
        ::close(m_stop);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    [[noreturn]] static void run(const std::string& path, StorageKind kind, int stop) {
        fcntl(stop, F_SETFL, O_NONBLOCK);
        Connection db = openDatabase(path);
        jet::applyDurability(db.get(), kind);
        // Syncs change nothing in what other connections see, and cost most of a save here.
        exec(db.get(), "PRAGMA synchronous = OFF");
        char byte;
        int failures = 0;
        for (int entry = 0; ::read(stop, &byte, 1) != 0; ++entry) {
            if (!writeEntry(db.get(), entry)) ++failures;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        db.reset();
        _exit(failures == 0 ? 0 : 2);
    }

    pid_t m_pid = -1;
    int m_stop = -1;
};

long long waitForMoreEntries(sqlite3* db, long long seen) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    long long now = seen;
    while (now == seen && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        now = number(db, "SELECT count(*) FROM Asientos");
    }
    return now;
}

bool hasTemporaryFiles(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) return true;
    return false;
}

class SnapshotUnderWriter : public ::testing::TestWithParam<StorageKind> {};

TEST_P(SnapshotUnderWriter, EveryCopyIsIntactWhileAnotherProcessSaves) {
    zorv::test::TempDir dir;
    const std::string source = dir.file("Cuentas.mdb");
    const std::string copyPath = dir.file("Copia.mdb");
    createLedger(source, GetParam(), 1500); // some 400 pages: more than one backup step
    Writer writer(source, GetParam());
    Connection db = openDatabase(source);
    jet::applyDurability(db.get(), GetParam());

    long long seen = number(db.get(), "SELECT count(*) FROM Asientos");
    long long previousCopy = 0;
    for (int round = 0; round < 20; ++round) {
        seen = waitForMoreEntries(db.get(), seen); // each copy sees a new state
        jet::snapshotDatabase(db.get(), copyPath);
        Connection copy = openDatabase(copyPath);
        ASSERT_EQ(text(copy.get(), "PRAGMA integrity_check"), "ok") << "round " << round;
        EXPECT_EQ(number(copy.get(), kTornEntries), 0) << "round " << round;
        EXPECT_EQ(text(copy.get(), "PRAGMA journal_mode"), "delete");
        const long long entries = number(copy.get(), "SELECT count(*) FROM Asientos");
        EXPECT_GT(entries, previousCopy) << "round " << round;
        previousCopy = entries;
    }
    EXPECT_EQ(writer.stop(), 0) << "the writer's saves must not fail because of the copies";
    EXPECT_EQ(sqlite3_get_autocommit(db.get()), 1) << "no transaction left open";
    EXPECT_FALSE(hasTemporaryFiles(dir.path()));
    EXPECT_FALSE(std::filesystem::exists(copyPath + "-wal"));
}

INSTANTIATE_TEST_SUITE_P(Storage, SnapshotUnderWriter,
                         ::testing::Values(StorageKind::Local, StorageKind::Network),
                         [](const auto& info) {
                             return std::string(info.param == StorageKind::Local ? "Wal"
                                                                                 : "Rollback");
                         });

class SnapshotTest : public ::testing::Test {
protected:
    zorv::test::TempDir m_dir;
    std::string m_source = m_dir.file("Cuentas.mdb");
    std::string m_destination = m_dir.file("Copia.mdb");

    // A destination that already holds another database, to see whether it is replaced.
    void writeOldDestination() {
        Connection old = openDatabase(m_destination);
        ASSERT_TRUE(exec(old.get(), "CREATE TABLE Vieja(x); INSERT INTO Vieja VALUES (1)"));
    }
    bool destinationIsTheOldOne() {
        Connection old = openDatabase(m_destination);
        return text(old.get(), "SELECT count(*) FROM Vieja") == "1";
    }
};

TEST_F(SnapshotTest, ReplacesTheDestinationWithTheSourceAsItIs) {
    createLedger(m_source, StorageKind::Local, 50);
    writeOldDestination();
    Connection db = openDatabase(m_source);
    ASSERT_TRUE(exec(db.get(), "INSERT INTO Asientos(Lineas) VALUES (0)"));
    jet::snapshotDatabase(db.get(), m_destination);

    Connection copy = openDatabase(m_destination);
    EXPECT_EQ(number(copy.get(), "SELECT count(*) FROM Asientos"), 51);
    EXPECT_EQ(text(copy.get(), "SELECT count(*) FROM sqlite_schema WHERE name = 'Vieja'"), "0");
    EXPECT_FALSE(hasTemporaryFiles(m_dir.path()));
}

TEST_F(SnapshotTest, DamagedSourceIsRefusedAndTheDestinationKept) {
    {
        // An index built on one column but declared on another: every page reads fine,
        // only the full integrity check sees the index disagree with its table.
        Connection db = openDatabase(m_source);
        ASSERT_TRUE(exec(db.get(), "CREATE TABLE t(a, b);"
                                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                   "  FROM n WHERE i < 200) INSERT INTO t SELECT i, -i FROM n;"
                                   "CREATE INDEX ta ON t(a);"
                                   "PRAGMA writable_schema = ON;"
                                   "UPDATE sqlite_schema SET sql = 'CREATE INDEX ta ON t(b)' "
                                   "  WHERE name = 'ta';"
                                   "PRAGMA writable_schema = OFF;"));
    }
    writeOldDestination();
    Connection db = openDatabase(m_source);
    ASSERT_NE(text(db.get(), "PRAGMA integrity_check"), "ok");

    EXPECT_EQ(errorNumberOf(db.get(), m_destination), jet::kErrNotDatabase);
    EXPECT_TRUE(destinationIsTheOldOne());
    EXPECT_FALSE(hasTemporaryFiles(m_dir.path()));
}

TEST_F(SnapshotTest, MissingDestinationFolderIsFileNotFound) {
    createLedger(m_source, StorageKind::Local, 5);
    Connection db = openDatabase(m_source);
    EXPECT_EQ(errorNumberOf(db.get(), m_dir.file("no-existe/Copia.mdb")), jet::kErrCannotOpen);
}

TEST_F(SnapshotTest, WithAReadTransactionOpenTheCopyHoldsWhatThatConnectionSees) {
    createLedger(m_source, StorageKind::Local, 5);
    Connection db = openDatabase(m_source);
    ASSERT_EQ(number(db.get(), "SELECT count(*) FROM Asientos"), 5);
    ASSERT_TRUE(exec(db.get(), "BEGIN"));
    ASSERT_EQ(number(db.get(), "SELECT count(*) FROM Asientos"), 5);
    Connection other = openDatabase(m_source);
    ASSERT_TRUE(exec(other.get(), "INSERT INTO Asientos(Lineas) VALUES (0)"));

    jet::snapshotDatabase(db.get(), m_destination);
    EXPECT_EQ(sqlite3_get_autocommit(db.get()), 0) << "the caller's transaction stays open";
    Connection copy = openDatabase(m_destination);
    EXPECT_EQ(number(copy.get(), "SELECT count(*) FROM Asientos"), 5);
}

TEST_F(SnapshotTest, AWriteTransactionOnTheSourceIsRefusedAtOnce) {
    createLedger(m_source, StorageKind::Local, 5);
    Connection db = openDatabase(m_source);
    ASSERT_TRUE(exec(db.get(), "BEGIN; INSERT INTO Asientos(Lineas) VALUES (0)"));
    EXPECT_EQ(errorNumberOf(db.get(), m_destination), jet::kErrInvalidArgument);
    EXPECT_EQ(sqlite3_get_autocommit(db.get()), 0) << "the caller's transaction stays open";
    EXPECT_FALSE(std::filesystem::exists(m_destination));
    EXPECT_FALSE(hasTemporaryFiles(m_dir.path()));
}

} // namespace
