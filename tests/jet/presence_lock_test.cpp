// Presence locks: handles of one process and of other processes see each other, locks go
// with the handle or the process, and the sidecar never splits into two files.
#include "jet/error.h"
#include "jet/presence_lock.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using jet::PresenceLock;

int errorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const jet::Error& error) {
        return error.number();
    }
    return 0;
}

struct SidecarCase {
    const char* database;
    const char* sidecar;
};

TEST(SidecarPath, SitsBesideTheDatabaseWithTheLdbExtension) {
    const SidecarCase cases[] = {
        {"/datos/Cuentas2024.mdb", "/datos/Cuentas2024.ldb"},
        {"/datos/Cuentas2024.MDB", "/datos/Cuentas2024.ldb"},
        {"/datos/copia.2024.mdb", "/datos/copia.2024.ldb"},
        {"/datos.viejos/Temporal", "/datos.viejos/Temporal.ldb"},
        {"Relativa.mdb", "Relativa.ldb"},
        {"/datos/Raro.LDB", "/datos/Raro.LDB.ldb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jet::sidecarPath(c.database), c.sidecar) << c.database;
}

class PresenceLockTest : public ::testing::Test {
protected:
    zorv::test::TempDir m_dir;
    std::string m_db = m_dir.file("Cuentas2024.mdb");
    std::string m_sidecar = jet::sidecarPath(m_db);

    int exclusiveError() const {
        return errorNumberOf([&] { PresenceLock::exclusive(m_db); });
    }
    int sharedError() const {
        return errorNumberOf([&] { PresenceLock::shared(m_db); });
    }
};

TEST_F(PresenceLockTest, SharedHandlesOfOneProcessCoexistAndKeepExclusiveOut) {
    auto first = PresenceLock::shared(m_db);
    auto second = PresenceLock::shared(m_db);
    EXPECT_TRUE(std::filesystem::exists(m_sidecar));
    EXPECT_TRUE(jet::isDatabaseInUse(m_db));
    EXPECT_EQ(exclusiveError(), jet::kErrFileInUse);

    first.reset();
    EXPECT_TRUE(jet::isDatabaseInUse(m_db)) << "the second handle still has it open";
    EXPECT_TRUE(std::filesystem::exists(m_sidecar));
    EXPECT_EQ(exclusiveError(), jet::kErrFileInUse);

    second.reset();
    EXPECT_FALSE(jet::isDatabaseInUse(m_db));
    EXPECT_FALSE(std::filesystem::exists(m_sidecar)) << "the last handle removes it";
    EXPECT_TRUE(PresenceLock::exclusive(m_db)->isExclusive());
}

TEST_F(PresenceLockTest, ExclusiveKeepsEveryoneOutThisProcessIncluded) {
    auto lock = PresenceLock::exclusive(m_db);
    EXPECT_TRUE(jet::isDatabaseInUse(m_db));
    EXPECT_EQ(sharedError(), jet::kErrFileInUse);
    EXPECT_EQ(exclusiveError(), jet::kErrFileInUse);
    lock.reset();
    EXPECT_FALSE(PresenceLock::shared(m_db)->isExclusive());
}

TEST_F(PresenceLockTest, ClosingAnotherDescriptorOfTheSidecarKeepsTheLock) {
    auto lock = PresenceLock::shared(m_db);
    // A classic POSIX lock taken and dropped on a second descriptor: with classic locks,
    // this close would release every lock the process has on the file.
    const int fd = ::open(m_sidecar.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock classic {};
    classic.l_type = F_RDLCK;
    classic.l_whence = SEEK_SET;
    EXPECT_EQ(fcntl(fd, F_SETLK, &classic), 0);
    ::close(fd);
    EXPECT_TRUE(jet::isDatabaseInUse(m_db));
    EXPECT_EQ(exclusiveError(), jet::kErrFileInUse);
}

TEST_F(PresenceLockTest, WithoutSidecarNothingIsInUseAndTheCheckCreatesNothing) {
    EXPECT_FALSE(jet::isDatabaseInUse(m_db));
    EXPECT_FALSE(std::filesystem::exists(m_sidecar));
}

TEST_F(PresenceLockTest, LeftoverSidecarWithoutHoldersIsNotInUse) {
    { std::ofstream(m_sidecar) << "resto"; }
    EXPECT_FALSE(jet::isDatabaseInUse(m_db));
    EXPECT_TRUE(PresenceLock::exclusive(m_db)->isExclusive());
}

TEST_F(PresenceLockTest, MissingFolderIsFileNotFound) {
    const std::string db = m_dir.file("no-existe/Cuentas.mdb");
    EXPECT_EQ(errorNumberOf([&] { PresenceLock::shared(db); }), jet::kErrCannotOpen);
    EXPECT_EQ(errorNumberOf([&] { PresenceLock::exclusive(db); }), jet::kErrCannotOpen);
}

// A forked process holding a lock until told what to do. Commands: 'c' drops the lock
// and answers 'k' while the process lives on; 'x' exits without dropping it.
class LockHolder {
public:
    LockHolder(const std::string& db, bool exclusive) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe");
        m_pid = fork();
        if (m_pid == 0) runChild(db, exclusive, toChild[0], fromChild[1]);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        m_toChild = toChild[1];
        m_fromChild = fromChild[0];
        if (answer() != 'L') throw std::runtime_error("the child could not take the lock");
    }
    ~LockHolder() {
        if (m_pid > 0) kill();
        ::close(m_toChild);
        ::close(m_fromChild);
    }
    void dropLock() {
        send('c');
        EXPECT_EQ(answer(), 'k');
    }
    void exit() {
        send('x');
        reap();
    }
    void kill() {
        ::kill(m_pid, SIGKILL);
        reap();
    }

private:
    [[noreturn]] static void runChild(const std::string& db, bool exclusive, int in, int out) {
        char reply = 'L';
        std::unique_ptr<PresenceLock> lock;
        try {
            lock = exclusive ? PresenceLock::exclusive(db) : PresenceLock::shared(db);
        } catch (const jet::Error&) {
            reply = 'E';
        }
        char command = 0;
        for (;;) {
            if (::write(out, &reply, 1) != 1 || ::read(in, &command, 1) != 1) _exit(1);
            if (command == 'x') _exit(0); // the kernel releases what is still held
            lock.reset();
            reply = 'k';
        }
    }
    void send(char command) { ASSERT_EQ(::write(m_toChild, &command, 1), 1); }
    char answer() {
        char reply = 0;
        return ::read(m_fromChild, &reply, 1) == 1 ? reply : 0;
    }
    void reap() {
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    pid_t m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
};

enum class Release { DropLock, Exit, Kill };

class PresenceLockAcrossProcesses : public PresenceLockTest,
                                    public ::testing::WithParamInterface<Release> {};

TEST_P(PresenceLockAcrossProcesses, AnotherProcessHoldingItIsSeenUntilItLetsGo) {
    LockHolder holder(m_db, false);
    EXPECT_TRUE(jet::isDatabaseInUse(m_db));
    EXPECT_EQ(exclusiveError(), jet::kErrFileInUse);
    EXPECT_FALSE(PresenceLock::shared(m_db)->isExclusive()) << "sharing is allowed";
    EXPECT_TRUE(jet::isDatabaseInUse(m_db)) << "our close must not remove their lock";

    switch (GetParam()) {
    case Release::DropLock:
        holder.dropLock();
        break;
    case Release::Exit:
        holder.exit();
        break;
    case Release::Kill:
        holder.kill();
        break;
    }
    EXPECT_FALSE(jet::isDatabaseInUse(m_db));
    EXPECT_TRUE(PresenceLock::exclusive(m_db)->isExclusive());
}

std::string releaseName(const ::testing::TestParamInfo<Release>& info) {
    switch (info.param) {
    case Release::DropLock:
        return "DropLock";
    case Release::Exit:
        return "Exit";
    case Release::Kill:
        return "Kill";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(Releases, PresenceLockAcrossProcesses,
                         ::testing::Values(Release::DropLock, Release::Exit, Release::Kill),
                         releaseName);

TEST_F(PresenceLockTest, AnotherProcessHoldingItExclusivelyKeepsSharedOut) {
    LockHolder holder(m_db, true);
    EXPECT_TRUE(jet::isDatabaseInUse(m_db));
    EXPECT_EQ(sharedError(), jet::kErrFileInUse);
    holder.exit();
    EXPECT_FALSE(PresenceLock::shared(m_db)->isExclusive());
}

// Two processes take and drop the exclusive lock as fast as they can while the sidecar is
// deleted and recreated under them; a counter in shared memory catches any overlap, which
// is what locking two different sidecar files would produce.
TEST_F(PresenceLockTest, ExclusiveHoldersNeverOverlapWhileTheSidecarComesAndGoes) {
    constexpr int kRounds = 1000;
    void* memory = mmap(nullptr, sizeof(std::atomic<int>) * 2, PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* holders = new (memory) std::atomic<int>(0);
    auto* overlaps = new (holders + 1) std::atomic<int>(0);
    auto contend = [&](int rounds) {
        int taken = 0;
        while (taken < rounds) {
            std::unique_ptr<PresenceLock> lock;
            try {
                lock = PresenceLock::exclusive(m_db);
            } catch (const jet::Error&) {
                continue;
            }
            if (holders->fetch_add(1) != 0) overlaps->fetch_add(1);
            usleep(50); // long enough for the other process to arrive, if it could
            holders->fetch_sub(1);
            ++taken;
        }
    };
    const pid_t child = fork();
    if (child == 0) {
        contend(kRounds);
        _exit(0);
    }
    contend(kRounds);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(overlaps->load(), 0);
    EXPECT_FALSE(jet::isDatabaseInUse(m_db));
    munmap(memory, sizeof(std::atomic<int>) * 2);
}

} // namespace
