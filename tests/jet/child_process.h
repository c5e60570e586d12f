// A second process working on the same database, for the multi-user and crash tests: forked,
// talking to the test over two pipes, one byte per message.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <functional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace jet::test {

// The pipe ends a child sees.
struct ChildChannel {
    int commands; // read: bytes from the test
    int replies;  // write: bytes to the test

    void reply(char byte) const { (void)!::write(replies, &byte, 1); }
    // The next command; 0 when the test closed its end.
    char command() const {
        char byte = 0;
        return ::read(commands, &byte, 1) == 1 ? byte : 0;
    }
};

// Fork it while this process has no connection open on the file: SQLite keeps its
// bookkeeping of POSIX locks per process, and a copy of it in the child would be wrong.
class ChildProcess {
public:
    // Runs `body` in a new process, which exits with the status it returns.
    explicit ChildProcess(const std::function<int(const ChildChannel&)>& body) {
        int toChild[2];
        int toParent[2];
        if (::pipe(toChild) != 0 || ::pipe(toParent) != 0) throw std::runtime_error("pipe");
        std::signal(SIGPIPE, SIG_IGN); // a child gone is seen in its status, not by dying
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(toChild[1]);
            ::close(toParent[0]);
            int status = 3;
            try {
                status = body(ChildChannel{toChild[0], toParent[1]});
            } catch (...) {
                status = 4;
            }
            ::_exit(status);
        }
        ::close(toChild[0]);
        ::close(toParent[1]);
        m_commands = toChild[1];
        m_replies = toParent[0];
    }
    ~ChildProcess() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            wait();
        }
        ::close(m_commands);
        ::close(m_replies);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void send(char byte) { (void)!::write(m_commands, &byte, 1); }
    // The next byte from the child; 0 when it closed its end or sent nothing for 30 s.
    char receive() {
        pollfd p{m_replies, POLLIN, 0};
        if (::poll(&p, 1, 30000) != 1) {
            ADD_FAILURE() << "the child process did not answer";
            return 0;
        }
        char byte = 0;
        return ::read(m_replies, &byte, 1) == 1 ? byte : 0;
    }
    // Bytes the child has sent that were not read yet (it must have exited or be killed).
    std::string drain() {
        std::string bytes;
        char buffer[256];
        ssize_t n;
        while ((n = ::read(m_replies, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, static_cast<std::size_t>(n));
        return bytes;
    }
    void kill() { ::kill(m_pid, SIGKILL); }
    // Waits for the child; its exit status, or 128 + the signal that ended it.
    int wait() {
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t m_pid = -1;
    int m_commands = -1;
    int m_replies = -1;
};

} // namespace jet::test
