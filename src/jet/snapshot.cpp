// Snapshots through SQLite's online backup: temporary file, integrity check, sync, rename.
#include "jet/snapshot.h"

#include "jet/atomic_file.h"
#include "jet/error.h"
#include "jet/functions.h"
#include "jet/sqlite_error.h"

#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <thread>

namespace jet {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPagesPerStep = 256;
constexpr auto kBusyLimit = std::chrono::seconds(5); // the retry rule's silent seconds
constexpr auto kBusyPause = std::chrono::milliseconds(10);

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

bool isBusy(int rc) {
    return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED;
}

// Runs `attempt` (returning a SQLite code) again while it reports busy or locked, for up to
// the busy limit counted from the last time it made progress.
template <typename Attempt> int retryWhileBusy(Attempt attempt) {
    auto deadline = Clock::now() + kBusyLimit;
    for (;;) {
        const int rc = attempt();
        if (!isBusy(rc)) return rc;
        if (Clock::now() >= deadline) raise(kErrTableLocked);
        std::this_thread::sleep_for(kBusyPause);
    }
}

// Keeps one read transaction on the source for the whole copy, so the backup never sees a
// commit of another connection half way (which would make it start over, forever under a
// steady writer). A transaction the caller already has open is used as it is.
class ReadTransaction {
public:
    explicit ReadTransaction(sqlite3* db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    sqlite3* m_db;
    bool m_began = false;
};

int readSchemaOnce(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema LIMIT 1", -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    return rc == SQLITE_ROW ? SQLITE_DONE : rc;
}

ReadTransaction::ReadTransaction(sqlite3* db)
    : m_db(db) {
    // SQLite's backup cannot read through a connection in the middle of writing.
    if (sqlite3_txn_state(db, "main") == SQLITE_TXN_WRITE)
        raise(kErrInvalidArgument, "no se puede copiar la base durante una transacción de "
                                   "escritura");
    if (sqlite3_get_autocommit(db) == 0) return;
    execRaw(db, "BEGIN");
    try {
        const int rc = retryWhileBusy([db] { return readSchemaOnce(db); });
        if (rc != SQLITE_DONE) raiseSqlite(db, rc);
    } catch (...) {
        // No destructor runs for a half-built object: leave the caller's connection as found.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    m_began = true;
}

ReadTransaction::~ReadTransaction() {
    if (m_began && sqlite3_get_autocommit(m_db) == 0)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr); // nothing was written
}

Connection openCopy(const std::string& path) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    Connection connection(db);
    if (rc != SQLITE_OK) raiseSqlite(db, rc);
    // The integrity check walks the text indexes, which need the JETTEXT collation.
    registerFunctions(db);
    // The finished copy is synced whole before the rename; syncing each step buys nothing.
    execRaw(db, "PRAGMA synchronous = OFF");
    return connection;
}

void copyPages(sqlite3* source, sqlite3* copy) {
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
    if (!backup) raiseSqlite(copy, sqlite3_errcode(copy));
    int rc = SQLITE_OK;
    try {
        // Each chunk gets the full busy allowance: only a copy that stops moving gives up.
        while (rc == SQLITE_OK)
            rc = retryWhileBusy([&] { return sqlite3_backup_step(backup, kPagesPerStep); });
    } catch (...) {
        sqlite3_backup_finish(backup);
        throw;
    }
    const int finished = sqlite3_backup_finish(backup); // leaves the step's error on `copy`
    if (rc != SQLITE_DONE) raiseSqlite(copy, rc);
    if (finished != SQLITE_OK) raiseSqlite(copy, finished);
}

std::string firstText(sqlite3_stmt* statement) {
    const auto* text = sqlite3_column_text(statement, 0);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// A copy of a WAL database is marked WAL too; a snapshot must be one self-contained file.
void useRollbackJournal(sqlite3* copy) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(copy, "PRAGMA journal_mode = DELETE", -1, &statement, nullptr);
    if (rc != SQLITE_OK) raiseSqlite(copy, rc);
    rc = sqlite3_step(statement);
    const std::string mode = rc == SQLITE_ROW ? firstText(statement) : "";
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW) raiseSqlite(copy, rc);
    if (mode != "delete") raise(kErrDiskIo, sqlite3_db_filename(copy, "main"));
}

// integrity_check, not quick_check: only the full check notices most single-bit damage.
void checkIntegrity(sqlite3* copy, const std::string& destination) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(copy, "PRAGMA integrity_check", -1, &statement, nullptr);
    if (rc != SQLITE_OK) raiseSqlite(copy, rc);
    int rows = 0;
    bool ok = false;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        ++rows;
        ok = firstText(statement) == "ok";
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) raiseSqlite(copy, rc);
    if (rows != 1 || !ok) raise(kErrNotDatabase, destination);
}

void closeCopy(Connection copy, const std::string& path) {
    if (sqlite3_close(copy.get()) != SQLITE_OK) raise(kErrDiskIo, path);
    (void)copy.release();
}

} // namespace

void snapshotDatabase(sqlite3* source, const std::string& destinationPath) {
    AtomicFile temporary(destinationPath);
    temporary.handOver(); // SQLite writes it by its name
    Connection copy = openCopy(temporary.path());
    {
        ReadTransaction consistentView(source);
        copyPages(source, copy.get());
    }
    useRollbackJournal(copy.get());
    checkIntegrity(copy.get(), destinationPath);
    closeCopy(std::move(copy), temporary.path());
    temporary.commit();
}

} // namespace jet
