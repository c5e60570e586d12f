// Opening a database and writing to it, each failure of the file provoked for real: every
// one comes back under its own Jet number and Spanish text, and the retry rule waits only
// for what goes away by itself (attempts counted on a fake clock, never seconds).
#include "core/common/retry.h"
#include "core/common/retry_pause.h"
#include "core/common/scripted_interaction.h"
#include "jet/database.h"
#include "jet/error.h"
#include "jet/sqlite_error.h"
#include "support/fault_vfs.h"
#include "support/read_only.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

namespace zorv {
namespace {

using test::FaultVfs;
using Kind = ScriptedInteraction::Kind;

enum class Condition {
    None,
    BusyHalfASecond,   // another connection holds the file, then lets it go
    LockedPastTimeout, // ... and keeps holding it
    ReadOnlyFile,
    ReadOnlyFolder,
    DiskFull,
    DiskError,
    ForeignFile,
    DamagedFile,
    WrongPassword,
};
enum class Step { Open, Write };

struct FailureCase {
    const char* name;
    Condition condition;
    Step step;
    bool network;     // the rollback journal, where a writer keeps readers out too
    int number;       // 0: the step goes through
    const char* says; // a part of the description
    int minCalls;
    int maxCalls;
    int questions;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

// ZORV_STORAGE for the duration of a case.
class StorageMode {
public:
    explicit StorageMode(bool network) {
        if (const char* old = std::getenv("ZORV_STORAGE")) m_old = old;
        ::setenv("ZORV_STORAGE", network ? "network" : "local", 1);
    }
    ~StorageMode() {
        if (m_old)
            ::setenv("ZORV_STORAGE", m_old->c_str(), 1);
        else
            ::unsetenv("ZORV_STORAGE");
    }

private:
    std::optional<std::string> m_old;
};

// Another program's connection holding the write lock (and, on the rollback journal,
// keeping readers out) until released.
class LockHolder {
public:
    explicit LockHolder(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        m_locked = sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~LockHolder() {
        if (m_release.joinable()) m_release.join();
        release();
        sqlite3_close(m_db);
    }
    bool locked() const { return m_locked; }
    void releaseAfter(std::chrono::milliseconds wait) {
        m_release = std::thread([this, wait] {
            std::this_thread::sleep_for(wait);
            release();
        });
    }

private:
    void release() {
        if (m_locked) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_locked = false;
    }
    sqlite3* m_db = nullptr;
    bool m_locked = false;
    std::thread m_release;
};

class OpenWriteErrors : public testing::TestWithParam<FailureCase> {
protected:
    OpenWriteErrors()
        : m_storage(GetParam().network) {
        FaultVfs::install();
        auto db = jet::Database::open(m_path, {.password = "clave", .create = true});
        db->execute("CREATE TABLE T (x LONG)");
    }
    ~OpenWriteErrors() override {
        m_db.reset();
        m_holder.reset();
        m_readOnly.reset();
        FaultVfs::reset();
    }

    // Sets up the condition; a reason when it cannot be made here.
    std::optional<std::string> arrange(Condition condition) {
        switch (condition) {
        case Condition::BusyHalfASecond:
        case Condition::LockedPastTimeout:
            m_holder = std::make_unique<LockHolder>(m_path);
            if (!m_holder->locked()) return "the other connection could not lock the file";
            if (condition == Condition::BusyHalfASecond) m_holder->releaseAfter(500ms);
            if (condition == Condition::LockedPastTimeout) m_busyTimeout = 20;
            return std::nullopt;
        case Condition::ReadOnlyFile:
        case Condition::ReadOnlyFolder:
            m_readOnly = std::make_unique<test::ReadOnlyPath>(
                condition == Condition::ReadOnlyFile ? m_path : m_dir.path().string());
            if (!m_readOnly->made()) return m_readOnly->why();
            return std::nullopt;
        case Condition::DiskFull:
            m_fault = SQLITE_FULL;
            return std::nullopt;
        case Condition::DiskError:
            m_fault = SQLITE_IOERR_WRITE;
            return std::nullopt;
        case Condition::ForeignFile:
            std::ofstream(m_path, std::ios::trunc) << std::string(4096, 'x');
            return std::nullopt;
        case Condition::DamagedFile:
            damageFirstTablePage();
            return std::nullopt;
        case Condition::WrongPassword:
            m_password = "otra";
            return std::nullopt;
        case Condition::None:
            return std::nullopt;
        }
        return std::nullopt;
    }

    std::unique_ptr<jet::Database> open() {
        auto db = jet::Database::open(m_path, {.password = m_password, .vfs = FaultVfs::kName});
        // The 5 s every handle waits make no better test than a short wait.
        if (m_busyTimeout) sqlite3_busy_timeout(db->handle(), *m_busyTimeout);
        return db;
    }

    void write() {
        if (m_fault) FaultVfs::failAfter(1, *m_fault);
        m_db->execute("INSERT INTO T (x) VALUES (1)");
    }

    // Page 2 holds table T: garbage there is damage SQLite finds on the first read of T,
    // behind a sound header.
    void damageFirstTablePage() {
        m_db = open();
        m_db->execute("INSERT INTO T (x) VALUES (7)");
        m_db.reset();
        std::fstream file(m_path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(4096);
        file << std::string(4096, '\xA5');
    }

    StorageMode m_storage;
    test::TempDir m_dir;
    std::string m_path = m_dir.file("Ejercicio.mdb");
    std::string m_password = "clave";
    std::optional<int> m_busyTimeout;
    std::optional<int> m_fault;
    std::unique_ptr<test::ReadOnlyPath> m_readOnly;
    std::unique_ptr<LockHolder> m_holder;
    std::unique_ptr<jet::Database> m_db;
};

TEST_P(OpenWriteErrors, EachFailureIsNamedForWhatItIs) {
    const FailureCase& c = GetParam();
    if (auto reason = arrange(c.condition)) GTEST_SKIP() << *reason;
    if (c.step == Step::Write) m_db = open();

    ScriptedInteraction ui;
    std::chrono::steady_clock::time_point now{};
    ScopedRetryPause pausing([&](std::chrono::milliseconds pause) { now += pause; });
    RetryRule rule(ui, [&] { return now; });
    int calls = 0;
    std::optional<jet::Error> failure;
    try {
        rule.run([&] {
            ++calls;
            if (c.step == Step::Open)
                m_db = open();
            else
                write();
        });
    } catch (const RetryCancelled& cancelled) {
        failure = cancelled.error;
    }

    if (c.number == 0) {
        EXPECT_FALSE(failure) << failure->description();
    } else {
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->number(), c.number) << failure->description();
        EXPECT_NE(failure->description().find(c.says), std::string::npos) << failure->description();
    }
    EXPECT_GE(calls, c.minCalls);
    EXPECT_LE(calls, c.maxCalls);
    EXPECT_EQ(ui.eventsOf(Kind::Question).size(), std::size_t(c.questions));
}

constexpr bool kLocal = false;
constexpr bool kNetwork = true;

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenWriteErrors,
    testing::Values(
        // A file busy for half a second is waited for within one attempt, at open (on the
        // rollback journal a writer keeps readers out) and at a write.
        FailureCase{"BusyAtOpenThenFree", Condition::BusyHalfASecond, Step::Open, kNetwork, 0, "",
                    1, 1, 0},
        FailureCase{"BusyAtWriteThenFree", Condition::BusyHalfASecond, Step::Write, kLocal, 0, "",
                    1, 1, 0},
        // Held past the busy timeout: retried with growing pauses for the silent seconds,
        // then the question. (At open it takes the same way, only slower to provoke: the
        // first read waits the 5 s of the busy timeout.)
        FailureCase{"LockedAtWrite", Condition::LockedPastTimeout, Step::Write, kLocal,
                    jet::kErrTableLocked, "en uso por otro usuario", 20, 60, 1},
        // Lasting failures: asked at once.
        FailureCase{"ReadOnlyFile", Condition::ReadOnlyFile, Step::Write, kLocal,
                    jet::kErrNotUpdatable, "Ejercicio.mdb' es de sólo lectura", 1, 1, 1},
        FailureCase{"ReadOnlyFileOnTheRollbackJournal", Condition::ReadOnlyFile, Step::Write,
                    kNetwork, jet::kErrNotUpdatable, "Ejercicio.mdb' es de sólo lectura", 1, 1, 1},
        FailureCase{"ReadOnlyFolderAtOpen", Condition::ReadOnlyFolder, Step::Open, kLocal,
                    jet::kErrFolderReadOnly, "carpeta de", 1, 1, 1},
        FailureCase{"ReadOnlyFolderAtWrite", Condition::ReadOnlyFolder, Step::Write, kNetwork,
                    jet::kErrFolderReadOnly, "carpeta de", 1, 1, 1},
        FailureCase{"DiskFull", Condition::DiskFull, Step::Write, kLocal, jet::kErrDiskFull,
                    "No hay espacio suficiente en el disco", 1, 1, 1},
        FailureCase{"DiskFullOnTheRollbackJournal", Condition::DiskFull, Step::Write, kNetwork,
                    jet::kErrDiskFull, "No hay espacio suficiente en el disco", 1, 1, 1},
        FailureCase{"DiskError", Condition::DiskError, Step::Write, kLocal, jet::kErrDiskIo,
                    "Error de disco o de red", 1, 1, 1},
        FailureCase{"DamagedFile", Condition::DamagedFile, Step::Open, kLocal, jet::kErrDamaged,
                    "está dañada", 1, 1, 1},
        // Refusals: never retried, never asked; the caller shows them.
        FailureCase{"ForeignFile", Condition::ForeignFile, Step::Open, kLocal, jet::kErrNotDatabase,
                    "Formato de base de datos no reconocido", 1, 1, 0},
        FailureCase{"WrongPassword", Condition::WrongPassword, Step::Open, kLocal,
                    jet::kErrWrongPassword, "Contraseña no válida", 1, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorv
