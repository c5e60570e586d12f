// The one retry rule for database steps: a step that failed because another user holds
// the file (busy, locked) is retried in silence, after pauses that grow from 2 ms to at
// most 200 ms (retry_pause.h), while no more than five seconds have passed since the
// operation started; after that, or at once for any other failure, the user is asked,
// with Retry and Cancel, "Se ha producido el error N. <descripción> ¿Desea reintentar?".
// Retry restarts the clock; Cancel abandons the operation (what was already done stays
// done). A refusal no retry can change (a wrong password, a file that is not ours) is
// never retried nor asked about: it ends the operation as a cancel does.
//
// Where the rule is applied (the one place):
//  1. A service runs each of its database steps under a RetryRule built on the Interaction
//     it was given; the question is asked by the service, through that Interaction.
//  2. On Cancel the step throws RetryCancelled out of the service; a service header says
//     so for the calls that do.
//  3. A front end never runs the rule itself: a window decides only what a cancelled step
//     leaves on the screen (ui/widgets/retry_outcome.h), zorv-cli exits with status 2.
#pragma once

#include "core/common/interaction.h"
#include "core/common/retry_pause.h"
#include "jet/error.h"

#include <chrono>
#include <functional>
#include <optional>

namespace zorv {

// Thrown when the user chose Cancel at the retry question.
struct RetryCancelled {
    jet::Error error;
};

class RetryRule {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // `pause` waits between silent retries; empty means the rule's own wait, a sleep
    // (waitBeforeRetry). A test on a clock of its own gives one that moves that clock.
    explicit RetryRule(Interaction& ui, Clock clock = std::chrono::steady_clock::now,
                       RetryPause pause = {});

    // Runs `step` until it succeeds or the user cancels (then throws RetryCancelled).
    // Only jet::Error counts as a database failure; anything else propagates.
    template <typename Step> auto run(Step&& step) -> decltype(step()) {
        auto started = m_clock();
        for (;;) {
            try {
                return step();
            } catch (const jet::Error& e) {
                started = afterFailure(e, started);
            }
        }
    }

    // The question's text for an error, as the user sees it.
    static QString questionFor(const jet::Error& e);

private:
    // Decides what follows a failure: returns the (possibly restarted) start time, or
    // throws RetryCancelled.
    std::chrono::steady_clock::time_point
    afterFailure(const jet::Error& e, std::chrono::steady_clock::time_point started);
    Interaction& m_ui;
    Clock m_clock;
    RetryPause m_pause;
};

} // namespace zorv
