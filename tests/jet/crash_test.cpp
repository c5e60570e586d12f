// A process killed at random moments while it saves entries leaves a sound exercise: the
// file passes integrity_check, every entry is whole and balanced, and every entry whose save
// was acknowledged is there, with either journal.
#include "child_process.h"
#include "entry_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>

namespace jet::test {
namespace {

constexpr int kKills = 30;

// Saves entries after the highest one until killed; reports each number once its save is
// acknowledged.
int saveUntilKilled(const std::string& path, const ChildChannel& channel) {
    auto db = openExercise(path);
    std::int64_t next = inspectEntries(*db).highest + 1;
    channel.reply('r');
    for (;; ++next) {
        saveEntry(*db, next);
        std::int32_t acknowledged = static_cast<std::int32_t>(next);
        (void)!::write(channel.replies, &acknowledged, sizeof acknowledged);
    }
}

// The last number the child acknowledged in `bytes` (whole numbers: a pipe write of four
// bytes is never split); 0 when none.
std::int64_t lastAcknowledged(const std::string& bytes) {
    std::int32_t number = 0;
    if (bytes.size() >= sizeof number)
        std::memcpy(&number, bytes.data() + bytes.size() - sizeof number, sizeof number);
    return number;
}

class KilledWhileSaving : public testing::TestWithParam<StorageKind> {};

TEST_P(KilledWhileSaving, LeavesASoundFileWithEveryAcknowledgedEntry) {
    StorageOverride where(GetParam());
    zorv::test::TempDir dir;
    const std::string path = dir.file("Ejercicio.mdb");
    createExercise(path);
    std::mt19937 random(GetParam() == StorageKind::Local ? 2024 : 1931);
    std::uniform_int_distribution<int> delayMs(5, 80);

    std::int64_t entries = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        std::string replies;
        {
            ChildProcess child([&](const ChildChannel& c) { return saveUntilKilled(path, c); });
            ASSERT_EQ(child.receive(), 'r');
            // The first acknowledgement, so that every kill lands while the writer is
            // saving however slow the host is; then a random moment later.
            for (std::size_t i = 0; i < sizeof(std::int32_t); ++i)
                replies += child.receive();
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
            child.kill();
            ASSERT_EQ(child.wait(), 128 + SIGKILL);
            replies += child.drain();
        }
        auto db = openExercise(path); // recovers the journal or the WAL
        ASSERT_EQ(integrityOf(db->handle()), "ok") << "kill " << kill;
        const EntryState state = inspectEntries(*db);
        ASSERT_EQ(state.torn, std::vector<std::int64_t>{}) << "kill " << kill;
        ASSERT_GE(state.entries, entries) << "kill " << kill;
        ASSERT_GE(state.highest, lastAcknowledged(replies)) << "kill " << kill;
        EXPECT_EQ(state.highest, state.entries) << "numbers without gaps, kill " << kill;
        entries = state.entries;
    }
    EXPECT_GT(entries, kKills) << "the writer must have saved between kills";
}

INSTANTIATE_TEST_SUITE_P(Storage, KilledWhileSaving,
                         testing::Values(StorageKind::Local, StorageKind::Network),
                         [](const auto& info) { return storageName(info.param); });

} // namespace
} // namespace jet::test
