// Every write, sync and truncate of one entry's save failing in turn, with the save made
// through the Database as the program makes it: the failure comes back as a Jet error, the
// handle is left outside any transaction, the file stays sound with the entry whole or
// absent, and the same save made again goes through.
#include "entry_fixture.h"
#include "support/fault_vfs.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace jet::test {
namespace {

using zorv::test::FaultVfs;

struct FaultCase {
    const char* name;
    StorageKind storage;
    int injected; // the SQLite code the failing operation returns
    int jetError; // what the save must report
};

const FaultCase kFaultCases[] = {
    {"WalIoError", StorageKind::Local, SQLITE_IOERR_WRITE, kErrDiskIo},
    {"RollbackIoError", StorageKind::Network, SQLITE_IOERR_WRITE, kErrDiskIo},
    {"RollbackDiskFull", StorageKind::Network, SQLITE_FULL, kErrDiskFull},
};

// Entry 2 saved step by step as a service does; the Jet error of the first step that failed,
// 0 when none did.
int saveStepByStep(Database& db) {
    try {
        db.beginTransaction();
        writeEntry(db, 2);
        db.commit();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

// What the file holds, read by a handle of its own on the plain VFS.
EntryState inspectFromAnotherHandle(const std::string& path, const std::string& when) {
    auto other = openExercise(path);
    EXPECT_EQ(integrityOf(other->handle()), "ok") << when;
    return inspectEntries(*other);
}

class FailedSave : public testing::TestWithParam<FaultCase> {
protected:
    FailedSave()
        : m_where(GetParam().storage) {
        FaultVfs::install();
        auto db = createExercise(m_template);
        saveEntry(*db, 1);
    }
    ~FailedSave() override { FaultVfs::reset(); }

    // A copy of the exercise with entry 1 saved, in a folder of its own.
    std::string freshCopy(const zorv::test::TempDir& dir) const {
        const std::string path = dir.file("Ejercicio.mdb");
        std::filesystem::copy_file(m_template, path);
        return path;
    }
    // Writes, syncs and truncates one save makes.
    int operationsOfOneSave() const {
        zorv::test::TempDir dir;
        auto db = openExercise(freshCopy(dir), FaultVfs::kName);
        FaultVfs::reset();
        EXPECT_EQ(saveStepByStep(*db), 0);
        return FaultVfs::operationCount();
    }

    StorageOverride m_where;
    zorv::test::TempDir m_templateDir;
    std::string m_template = m_templateDir.file("Plantilla.mdb");
};

TEST_P(FailedSave, IsReportedLeavesNoHalfEntryAndTheRetryGoesThrough) {
    const FaultCase& c = GetParam();
    const int operations = operationsOfOneSave();
    ASSERT_GE(operations, 2);

    for (int nth = 1; nth <= operations; ++nth) {
        const std::string when =
            "operation " + std::to_string(nth) + " of " + std::to_string(operations);
        zorv::test::TempDir dir;
        const std::string path = freshCopy(dir);
        auto db = openExercise(path, FaultVfs::kName);
        FaultVfs::reset();
        FaultVfs::failAfter(nth, c.injected);

        EXPECT_EQ(saveStepByStep(*db), c.jetError) << when;
        EXPECT_EQ(FaultVfs::failureCount(), 1) << when;
        std::string rollbackError;
        try {
            if (db->inTransaction()) db->rollback();
        } catch (const Error& e) {
            rollbackError = e.description();
        }
        EXPECT_EQ(rollbackError, "") << when;
        EXPECT_FALSE(db->inTransaction()) << when;
        EXPECT_NE(sqlite3_get_autocommit(db->handle()), 0) << when << ": a transaction left open";

        const EntryState failed = inspectFromAnotherHandle(path, when);
        EXPECT_EQ(failed.torn, std::vector<std::int64_t>{}) << when;
        EXPECT_EQ(failed.entries, 1) << when << ": the failed save must not show";

        EXPECT_EQ(saveError(*db, 2), 0) << when << ": the retry";
        EXPECT_FALSE(db->inTransaction()) << when;
        db.reset();
        const EntryState retried = inspectFromAnotherHandle(path, when);
        EXPECT_EQ(retried.entries, 2) << when;
        EXPECT_EQ(retried.torn, std::vector<std::int64_t>{}) << when;
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedSave, testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace jet::test
