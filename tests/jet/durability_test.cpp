// Durability settings: where a folder lives, and the journal, sync level, foreign keys and
// busy timeout each kind of storage gets, read back from SQLite.
#include "jet/durability.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

using jet::StorageKind;

// Sets ZORV_STORAGE (or removes it, for nullptr) for one test.
class StorageOverride {
public:
    explicit StorageOverride(const char* value) {
        if (const char* old = std::getenv("ZORV_STORAGE")) m_old = old;
        if (value)
            setenv("ZORV_STORAGE", value, 1);
        else
            unsetenv("ZORV_STORAGE");
    }
    ~StorageOverride() {
        if (m_old)
            setenv("ZORV_STORAGE", m_old->c_str(), 1);
        else
            unsetenv("ZORV_STORAGE");
    }

private:
    std::optional<std::string> m_old;
};

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, Closer>;

Connection openDatabase(const std::string& path, int flags, const char* vfs = nullptr) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, flags, vfs);
    return Connection(db);
}

std::string pragma(sqlite3* db, const std::string& name) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, ("PRAGMA " + name).c_str(), -1, &statement, nullptr);
    std::string value;
    if (sqlite3_step(statement) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return value;
}

struct KindCase {
    const char* override; // nullptr: unset
    const char* folder;
    StorageKind expected;
};

TEST(StorageKindOf, TheOverrideWinsAndLocalFileSystemsAreLocal) {
    const KindCase cases[] = {
        {"network", "/proc", StorageKind::Network},
        {"NETWORK", "/proc", StorageKind::Network},
        {"local", "/proc", StorageKind::Local},
        {nullptr, "/proc", StorageKind::Local},
        {nullptr, "/dev", StorageKind::Local},
        {"otra cosa", "/proc", StorageKind::Local}, // an unknown value is ignored
        {nullptr, "/no/existe", StorageKind::Local},
    };
    for (const auto& c : cases) {
        StorageOverride override(c.override);
        EXPECT_EQ(jet::storageKindOf(c.folder), c.expected)
            << (c.override ? c.override : "(unset)") << " " << c.folder;
    }
}

struct DurabilityCase {
    const char* name;
    const char* override;
    const char* vfs; // unix-dotfile has no shared memory, so WAL is refused there
    const char* journalMode;
    const char* synchronous;
    const char* description;
};

class ApplyDurability : public ::testing::TestWithParam<DurabilityCase> {};

TEST_P(ApplyDurability, EverySettingTakes) {
    const DurabilityCase& c = GetParam();
    zorv::test::TempDir dir;
    StorageOverride override(c.override);
    Connection db =
        openDatabase(dir.file("Cuentas.mdb"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, c.vfs);
    const StorageKind kind = jet::storageKindOf(dir.path().string());

    EXPECT_EQ(jet::applyDurability(db.get(), kind), c.description);
    EXPECT_EQ(pragma(db.get(), "journal_mode"), c.journalMode);
    EXPECT_EQ(pragma(db.get(), "synchronous"), c.synchronous);
    EXPECT_EQ(pragma(db.get(), "foreign_keys"), "1");
    EXPECT_EQ(pragma(db.get(), "busy_timeout"), "5000");
}

INSTANTIATE_TEST_SUITE_P(
    Storage, ApplyDurability,
    ::testing::Values(DurabilityCase{"LocalDisk", "local", nullptr, "wal", "2",
                                     "Disco local: registro WAL, escritura sincrónica completa"},
                      DurabilityCase{"NetworkFolder", "network", nullptr, "delete", "3",
                                     "Carpeta de red: diario clásico, escritura sincrónica extra"},
                      DurabilityCase{
                          "LocalWithoutWal", "local", "unix-dotfile", "delete", "3",
                          "Disco local sin registro WAL (no admitido aquí): diario clásico, "
                          "escritura sincrónica extra"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ApplyDurabilityMoves, AFileKeptInWalLeavesItOnANetworkFolder) {
    zorv::test::TempDir dir;
    const std::string path = dir.file("Cuentas.mdb");
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    {
        Connection local = openDatabase(path, flags);
        jet::applyDurability(local.get(), StorageKind::Local);
        sqlite3_exec(local.get(), "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
    }
    Connection network = openDatabase(path, flags);
    jet::applyDurability(network.get(), StorageKind::Network);
    EXPECT_EQ(pragma(network.get(), "journal_mode"), "delete");
    network.reset();
    Connection later = openDatabase(path, flags);
    EXPECT_EQ(pragma(later.get(), "journal_mode"), "delete") << "the change is in the file";
}

TEST(ApplyDurabilityMoves, AReadOnlyConnectionKeepsTheFilesJournal) {
    zorv::test::TempDir dir;
    const std::string path = dir.file("Cuentas.mdb");
    {
        Connection writer = openDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3_exec(writer.get(), "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
    }
    Connection reader = openDatabase(path, SQLITE_OPEN_READONLY);
    EXPECT_EQ(jet::applyDurability(reader.get(), StorageKind::Local),
              "Solo lectura: diario clásico");
    EXPECT_EQ(pragma(reader.get(), "journal_mode"), "delete");
    EXPECT_EQ(pragma(reader.get(), "foreign_keys"), "1");
}

} // namespace
