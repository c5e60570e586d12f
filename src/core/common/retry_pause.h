// The wait between the retry rule's silent retries of a busy step. The rule sleeps; a test
// that runs the rule on a clock of its own gives the rule a pause that steps that clock
// (RetryRule's constructor), or swaps the sleep process-wide (ScopedRetryPause) for rules
// made where it cannot reach, so that it counts attempts instead of waiting seconds.
#pragma once

#include <chrono>
#include <functional>

namespace zorv {

using RetryPause = std::function<void(std::chrono::milliseconds)>;

// The pause after a failure `elapsed` into the operation: half of it, at least 2 ms and at
// most 200 ms, so the pauses grow as the wait goes on and a busy file is tried some thirty
// times in five seconds, not thousands.
std::chrono::milliseconds retryPauseAfter(std::chrono::milliseconds elapsed);

// Waits `pause` as the rule does: a sleep, or the test's stand-in.
void waitBeforeRetry(std::chrono::milliseconds pause);

// Replaces the sleep with `pause` while it lives (tests, one thread).
class ScopedRetryPause {
public:
    explicit ScopedRetryPause(RetryPause pause);
    ~ScopedRetryPause();
    ScopedRetryPause(const ScopedRetryPause&) = delete;
    ScopedRetryPause& operator=(const ScopedRetryPause&) = delete;

private:
    RetryPause m_previous;
};

} // namespace zorv
