// The one retry rule for database steps. What a failure is decides what follows:
//  1. busy or locked by another user (it goes away by itself): retried in silence, with
//     growing pauses (capped), while no more than five seconds have passed since the
//     operation started;
//  2. any other failure of the step (a read-only file or folder, a full disk, a disk
//     error, a refused value): no silent retry;
//  3. a refusal no retry can change (a wrong password, a file that is not ours): thrown
//     at once as RetryCancelled, without a question; the caller shows it.
// After 1 (once the five seconds are over) and 2 the user is asked, with Retry and Cancel,
// "Se ha producido el error N. <descripción> ¿Desea reintentar?". Retry restarts the
// clock; Cancel abandons the operation (what was already done stays done).
#pragma once

#include "core/common/interaction.h"
#include "jet/error.h"

#include <chrono>
#include <functional>
#include <optional>

namespace zorv {

// Thrown when the user chose Cancel at the retry question, or at once for a refusal.
struct RetryCancelled {
    jet::Error error;
    bool asked = true; // false for a refusal: nobody has shown the error yet
};

enum class FailureKind { Passing, Lasting, Refusal };

class RetryRule {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Pause = std::function<void(std::chrono::milliseconds)>;

    // `pause` waits between silent retries; tests swap it, with the clock, for fakes.
    explicit RetryRule(Interaction& ui, Clock clock = std::chrono::steady_clock::now,
                       Pause pause = sleepFor);

    // Runs `step` until it succeeds or the user cancels (then throws RetryCancelled).
    // Only jet::Error counts as a database failure; anything else propagates.
    template <typename Step> auto run(Step&& step) -> decltype(step()) {
        Attempts attempts{m_clock()};
        for (;;) {
            try {
                return step();
            } catch (const jet::Error& e) {
                afterFailure(e, attempts);
            }
        }
    }

    // The question's text for an error, as the user sees it.
    static QString questionFor(const jet::Error& e);
    static FailureKind kindOf(const jet::Error& e);
    // The pause after the `n`th silent failure in a row (from 1): 2 ms, doubling, at most
    // 200 ms, so a busy file is tried some thirty times in five seconds, not thousands.
    static std::chrono::milliseconds pauseAfter(int n);
    static void sleepFor(std::chrono::milliseconds pause);

private:
    struct Attempts {
        std::chrono::steady_clock::time_point started;
        int silentFailures = 0;
    };
    // Decides what follows a failure: pauses and returns for a silent retry or after
    // Retry, or throws RetryCancelled.
    void afterFailure(const jet::Error& e, Attempts& attempts);
    Interaction& m_ui;
    Clock m_clock;
    Pause m_pause;
};

} // namespace zorv
