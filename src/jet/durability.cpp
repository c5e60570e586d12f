// Journal mode, synchronous level, foreign keys and busy timeout of each connection.
#include "jet/durability.h"

#include "jet/error.h"
#include "jet/sqlite_error.h"

#include <sqlite3.h>
#include <sys/vfs.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace jet {

namespace {

constexpr int kSynchronousFull = 2;
constexpr int kSynchronousExtra = 3;

// statfs() magic numbers of the file systems whose files live on another host.
constexpr std::array<std::uint32_t, 10> kNetworkFileSystems = {
    0x6969,     // NFS
    0x517B,     // SMB
    0xFF534D42, // CIFS
    0xFE534D42, // SMB2
    0x65735546, // FUSE (sshfs and the like)
    0x01021997, // 9P
    0x00C36400, // Ceph
    0x5346414F, // AFS
    0x73757245, // Coda
    0x564C,     // NCP
};

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Runs a pragma and puts the first column of its first row, lowered, in `result` ("" when
// it returns no row). Returns SQLITE_OK or the failing code.
int runPragma(sqlite3* db, const std::string& sql, std::string& result) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement);
    result.clear();
    if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement, 0);
        if (text) result = lowered(reinterpret_cast<const char*>(text));
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string pragmaText(sqlite3* db, const std::string& sql) {
    std::string result;
    const int rc = runPragma(db, sql, result);
    if (rc != SQLITE_OK) raiseSqlite(db, rc);
    return result;
}

// Sets a pragma and checks that it took; a setting SQLite ignores is an engine error.
void setPragma(sqlite3* db, const std::string& name, const std::string& value,
               const std::string& expected) {
    execRaw(db, "PRAGMA " + name + " = " + value);
    if (pragmaText(db, "PRAGMA " + name) != expected)
        raise(kErrReserved, "La base de datos no aceptó el ajuste " + name + " = " + value + ".");
}

std::string keepReadOnly(sqlite3* db) {
    const bool wal = pragmaText(db, "PRAGMA journal_mode") == "wal";
    return wal ? "Solo lectura: registro WAL" : "Solo lectura: diario clásico";
}

std::string useRollbackJournal(sqlite3* db) {
    if (pragmaText(db, "PRAGMA journal_mode = DELETE") != "delete")
        raise(kErrReserved, "La base de datos no aceptó el ajuste journal_mode = DELETE.");
    setPragma(db, "synchronous", "EXTRA", std::to_string(kSynchronousExtra));
    return "diario clásico, escritura sincrónica extra";
}

// Some file systems cannot hold the WAL index: SQLite then keeps the old mode quietly, or
// fails to open or map the index. Other failures (locked ...) are reported.
bool switchToWal(sqlite3* db) {
    std::string mode;
    const int rc = runPragma(db, "PRAGMA journal_mode = WAL", mode);
    const int primary = rc & 0xFF;
    if (rc != SQLITE_OK && primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN)
        raiseSqlite(db, rc);
    return rc == SQLITE_OK && mode == "wal";
}

std::string useLocalJournal(sqlite3* db) {
    if (!switchToWal(db)) {
        // The rollback journal with extra syncs is as safe, only slower for readers.
        return "Disco local sin registro WAL (no admitido aquí): " + useRollbackJournal(db);
    }
    setPragma(db, "synchronous", "FULL", std::to_string(kSynchronousFull));
    return "Disco local: registro WAL, escritura sincrónica completa";
}

} // namespace

void skipSync(sqlite3* db) {
    setPragma(db, "synchronous", "OFF", "0");
}

StorageKind storageKindOf(const std::string& folder) {
    if (const char* override = std::getenv("ZORV_STORAGE")) {
        const std::string value = lowered(override);
        if (value == "network") return StorageKind::Network;
        if (value == "local") return StorageKind::Local;
    }
    struct statfs info {};
    if (statfs(folder.c_str(), &info) != 0) return StorageKind::Local;
    const auto type = static_cast<std::uint32_t>(info.f_type);
    const bool network = std::find(kNetworkFileSystems.begin(), kNetworkFileSystems.end(), type) !=
                         kNetworkFileSystems.end();
    return network ? StorageKind::Network : StorageKind::Local;
}

std::string applyDurability(sqlite3* db, StorageKind kind) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    setPragma(db, "foreign_keys", "ON", "1");
    if (sqlite3_db_readonly(db, "main") == 1) return keepReadOnly(db);
    if (kind == StorageKind::Local) return useLocalJournal(db);
    // Leaving WAL needs the file to ourselves, and SQLite refuses it at once when another
    // connection has the file open in WAL: Database::open leaves WAL before this connection
    // reads, waiting out the busy timeout, so here the file is normally out of it already.
    return "Carpeta de red: " + useRollbackJournal(db);
}

} // namespace jet
