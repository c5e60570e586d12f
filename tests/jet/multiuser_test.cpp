// Two users on one exercise, as two handles of one process and as two processes on one file:
// an entry number is taken once, a write held by the other user (or the other user's hold on a
// file that must leave WAL) is waited for up to the busy timeout and then gives the locking
// error, cascades and rollbacks reach the other handle, and a reader only ever sees whole
// entries.
#include "child_process.h"
#include "entry_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <latch>
#include <optional>
#include <thread>
#include <utility>

namespace jet::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kRaceEntries = 40;

// How the saves of one user ended.
struct SaveTally {
    int saved = 0;
    int duplicates = 0;
    int other = 0; // any other error: none is acceptable
};

SaveTally saveEveryNumber(Database& db, const std::string& who) {
    SaveTally tally;
    for (int asiento = 1; asiento <= kRaceEntries; ++asiento) {
        const int error = saveError(db, asiento, who);
        if (error == 0)
            ++tally.saved;
        else if (error == kErrDuplicateKey)
            ++tally.duplicates;
        else
            ++tally.other;
    }
    return tally;
}

std::pair<SaveTally, SaveTally> raceInThreads(const std::string& path) {
    SaveTally a;
    SaveTally b;
    std::latch ready(2);
    auto user = [&](SaveTally& tally, const char* who) {
        auto db = openExercise(path);
        ready.arrive_and_wait();
        tally = saveEveryNumber(*db, who);
    };
    std::thread first(user, std::ref(a), "A");
    std::thread second(user, std::ref(b), "B");
    first.join();
    second.join();
    return {a, b};
}

std::pair<SaveTally, SaveTally> raceInProcesses(const std::string& path) {
    ChildProcess child([&](const ChildChannel& channel) {
        auto db = openExercise(path);
        channel.reply('r');
        channel.command();
        const SaveTally tally = saveEveryNumber(*db, "B");
        channel.reply(static_cast<char>(tally.saved));
        channel.reply(static_cast<char>(tally.duplicates));
        channel.reply(static_cast<char>(tally.other));
        return 0;
    });
    EXPECT_EQ(child.receive(), 'r');
    auto db = openExercise(path);
    child.send('g');
    const SaveTally a = saveEveryNumber(*db, "A");
    SaveTally b;
    b.saved = child.receive();
    b.duplicates = child.receive();
    b.other = child.receive();
    EXPECT_EQ(child.wait(), 0);
    return {a, b};
}

enum class Users { Threads, Processes };

class SameEntryNumbers : public testing::TestWithParam<std::tuple<Users, StorageKind>> {};

TEST_P(SameEntryNumbers, EachNumberIsSavedOnceAndTheOtherUserGetsDuplicateKey) {
    const auto [users, storage] = GetParam();
    StorageOverride where(storage);
    zorv::test::TempDir dir;
    const std::string path = dir.file("Ejercicio.mdb");
    createExercise(path);

    const auto [a, b] = users == Users::Threads ? raceInThreads(path) : raceInProcesses(path);
    EXPECT_EQ(a.other + b.other, 0);
    EXPECT_EQ(a.saved + b.saved, kRaceEntries);
    EXPECT_EQ(a.duplicates + b.duplicates, kRaceEntries);

    auto db = openExercise(path);
    const EntryState state = inspectEntries(*db);
    EXPECT_EQ(state.entries, kRaceEntries);
    EXPECT_EQ(state.torn, std::vector<std::int64_t>{});
    EXPECT_EQ(countOf(*db, "SELECT Count(*) FROM Asientos AS a INNER JOIN Asientos_Items AS i "
                           "ON a.Asiento = i.Asiento WHERE a.Detalle <> i.CuenDesc"),
              0)
        << "every line belongs to the user who saved its header";
    EXPECT_EQ(countOf(*db, "SELECT Count(*) FROM Asientos WHERE Detalle = 'A'"), a.saved);
}

INSTANTIATE_TEST_SUITE_P(
    Users, SameEntryNumbers,
    testing::Combine(testing::Values(Users::Threads, Users::Processes),
                     testing::Values(StorageKind::Local, StorageKind::Network)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) == Users::Threads ? "Threads" : "Processes") +
               storageName(std::get<1>(info.param));
    });

// A process that writes entry `asiento` and keeps its transaction open until told to commit.
int holdEntry(const std::string& path, const ChildChannel& channel, int asiento) {
    auto db = openExercise(path);
    db->beginTransaction();
    writeEntry(*db, asiento, "B");
    channel.reply('h');
    channel.command();
    db->commit();
    channel.reply('c');
    return 0;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class HeldWrite : public testing::TestWithParam<StorageKind> {
protected:
    HeldWrite()
        : m_where(GetParam()) {
        createExercise(m_path);
    }

    StorageOverride m_where;
    zorv::test::TempDir m_dir;
    std::string m_path = m_dir.file("Ejercicio.mdb");
};

TEST_P(HeldWrite, TheOtherSaveWaitsAndGoesThroughWhenReleasedInTime) {
    ChildProcess child([&](const ChildChannel& channel) { return holdEntry(m_path, channel, 1); });
    ASSERT_EQ(child.receive(), 'h');
    auto db = openExercise(m_path);

    const auto start = Clock::now();
    std::thread release([&] {
        std::this_thread::sleep_for(milliseconds(1000));
        child.send('c');
    });
    EXPECT_EQ(saveError(*db, 2, "A"), 0);
    const double waited = secondsSince(start);
    release.join();
    EXPECT_GE(waited, 0.9) << "the save must have waited for the other user's commit";
    EXPECT_EQ(child.receive(), 'c');
    EXPECT_EQ(child.wait(), 0);

    const EntryState state = inspectEntries(*db);
    EXPECT_EQ(state.entries, 2);
    EXPECT_EQ(state.torn, std::vector<std::int64_t>{});
}

INSTANTIATE_TEST_SUITE_P(Storage, HeldWrite,
                         testing::Values(StorageKind::Local, StorageKind::Network),
                         [](const auto& info) { return storageName(info.param); });

// One case only: it waits out the whole busy timeout.
TEST(HeldWritePastTheTimeout, GivesTheLockingErrorAndTheRetrySucceedsOnceReleased) {
    StorageOverride where(StorageKind::Local);
    zorv::test::TempDir dir;
    const std::string path = dir.file("Ejercicio.mdb");
    createExercise(path);
    ChildProcess child([&](const ChildChannel& channel) { return holdEntry(path, channel, 1); });
    ASSERT_EQ(child.receive(), 'h');
    auto db = openExercise(path);

    const auto start = Clock::now();
    const int error = saveError(*db, 2, "A");
    const double waited = secondsSince(start);
    EXPECT_TRUE(error == kErrTableLocked || error == kErrCouldNotLock) << error;
    EXPECT_GE(waited, 4.5) << "the busy timeout's silent seconds";
    EXPECT_FALSE(db->inTransaction());

    child.send('c');
    EXPECT_EQ(child.receive(), 'c');
    EXPECT_EQ(saveError(*db, 2, "A"), 0) << "the retry after the other user let go";
    EXPECT_EQ(child.wait(), 0);
    const EntryState state = inspectEntries(*db);
    EXPECT_EQ(state.entries, 2);
    EXPECT_EQ(state.torn, std::vector<std::int64_t>{});
}

// A file last kept in WAL (used from a local disk) is opened from a network folder while
// another user still has it open in WAL: taking it out of WAL waits for that user as any
// lock does, and gives the locking error only past the busy timeout.
struct LeavingWalCase {
    const char* name;
    std::optional<milliseconds> releasedAfter; // nothing: held until the open has ended
    int error;                                 // 0: opened, in the rollback journal
};

TEST(LeavingWal, WaitsForTheOtherUserAsAnyLock) {
    const LeavingWalCase cases[] = {
        {"released in time", milliseconds(300), 0},
        {"held past the busy timeout", std::nullopt, kErrTableLocked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zorv::test::TempDir dir;
        const std::string path = dir.file("Ejercicio.mdb");
        std::unique_ptr<Database> other;
        {
            StorageOverride where(StorageKind::Local);
            createExercise(path);
            other = openExercise(path);
        }
        StorageOverride where(StorageKind::Network);
        std::thread release([&] {
            if (!c.releasedAfter) return;
            std::this_thread::sleep_for(*c.releasedAfter);
            other.reset();
        });
        const auto start = Clock::now();
        int error = 0;
        std::string journal;
        try {
            journal = openExercise(path)->journalMode();
        } catch (const Error& e) {
            error = e.number();
        }
        const double waited = secondsSince(start);
        release.join();
        other.reset();
        EXPECT_EQ(error, c.error);
        if (c.error == 0) {
            EXPECT_EQ(journal, "Carpeta de red: diario clásico, escritura sincrónica extra");
        } else {
            EXPECT_GE(waited, 4.5) << "refused without waiting";
        }
    }
}

class TwoHandles : public testing::TestWithParam<StorageKind> {
protected:
    TwoHandles()
        : m_where(GetParam())
        , m_a(createExercise(m_dir.file("Ejercicio.mdb")))
        , m_b(openExercise(m_dir.file("Ejercicio.mdb"))) {}

    StorageOverride m_where;
    zorv::test::TempDir m_dir;
    std::unique_ptr<Database> m_a;
    std::unique_ptr<Database> m_b;
};

TEST_P(TwoHandles, CascadingUpdateAndDeleteReachTheLinesSeenByTheOther) {
    saveEntry(*m_a, 5);
    saveEntry(*m_a, 6);
    Prepared linesOfEntry = m_a->prepare("SELECT Count(*) FROM Asientos_Items WHERE Asiento = ?");
    auto linesSeenByA = [&](int asiento) {
        Cursor c = linesOfEntry.query({Value::integer(asiento)});
        return c.next() ? c.value(0).toInt() : -1;
    };
    ASSERT_EQ(linesSeenByA(5), lineCountOf(5));

    EXPECT_EQ(m_b->execute("UPDATE Asientos SET Asiento = 50 WHERE Asiento = 5"), 1);
    EXPECT_EQ(linesSeenByA(5), 0);
    EXPECT_EQ(linesSeenByA(50), lineCountOf(5));

    EXPECT_EQ(m_b->execute("DELETE FROM Asientos WHERE Asiento = 6"), 1);
    EXPECT_EQ(linesSeenByA(6), 0);
    EXPECT_EQ(countOf(*m_a, "SELECT Count(*) FROM Asientos_Items"), lineCountOf(5));
    int error = 0;
    try {
        m_a->execute("INSERT INTO Asientos_Items (Asiento, Cuenta, Debe) VALUES (6, '1101', 1)");
    } catch (const Error& e) {
        error = e.number();
    }
    EXPECT_EQ(error, kErrRelatedRecordRequired) << "the header deleted by the other handle";
}

TEST_P(TwoHandles, ARolledBackEntryLeavesNoTraceForTheOther) {
    saveEntry(*m_a, 1, "A");
    m_a->beginTransaction();
    writeEntry(*m_a, 9, "A");
    EXPECT_EQ(linesOf(*m_b, 9), 0) << "not yet committed";
    m_a->rollback();
    EXPECT_FALSE(m_a->inTransaction());

    EXPECT_EQ(saveError(*m_b, 9, "B"), 0) << "the number is free again";
    const EntryState state = inspectEntries(*m_a);
    EXPECT_EQ(state.entries, 2);
    EXPECT_EQ(state.torn, std::vector<std::int64_t>{});
    EXPECT_EQ(countOf(*m_a, "SELECT Count(*) FROM Asientos_Items WHERE CuenDesc = 'A' AND "
                            "Asiento = 9"),
              0);
}

INSTANTIATE_TEST_SUITE_P(Storage, TwoHandles,
                         testing::Values(StorageKind::Local, StorageKind::Network),
                         [](const auto& info) { return storageName(info.param); });

class ReaderWhileSaving : public testing::TestWithParam<StorageKind> {};

TEST_P(ReaderWhileSaving, EveryEntryTheReaderSeesIsWholeAndBalanced) {
    constexpr int kEntries = 100;
    StorageOverride where(GetParam());
    zorv::test::TempDir dir;
    const std::string path = dir.file("Ejercicio.mdb");
    createExercise(path);
    ChildProcess writer([&](const ChildChannel& channel) {
        auto db = openExercise(path);
        // Syncs change nothing in what the reader sees, and cost most of a save here.
        sqlite3_exec(db->handle(), "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        channel.reply('r');
        int failures = 0;
        for (int asiento = 1; asiento <= kEntries; ++asiento) {
            if (saveError(*db, asiento, "B") != 0) ++failures;
            std::this_thread::sleep_for(milliseconds(2));
        }
        return failures;
    });
    ASSERT_EQ(writer.receive(), 'r');
    auto db = openExercise(path);

    std::int64_t seen = 0;
    int partialViews = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (seen < kEntries && Clock::now() < deadline) {
        const EntryState state = inspectEntries(*db);
        ASSERT_EQ(state.torn, std::vector<std::int64_t>{}) << "after " << seen << " entries";
        ASSERT_GE(state.entries, seen);
        if (state.entries > 0 && state.entries < kEntries) ++partialViews;
        seen = state.entries;
    }
    EXPECT_EQ(writer.wait(), 0) << "saves that failed";
    EXPECT_EQ(seen, kEntries);
    EXPECT_GE(partialViews, 2) << "the reader must have looked while the writer saved";
}

INSTANTIATE_TEST_SUITE_P(Storage, ReaderWhileSaving,
                         testing::Values(StorageKind::Local, StorageKind::Network),
                         [](const auto& info) { return storageName(info.param); });

} // namespace
} // namespace jet::test
