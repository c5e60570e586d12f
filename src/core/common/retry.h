// The one retry rule for database steps: a failing step is retried at once while no
// more than five seconds have passed since the operation started; after that the user
// is asked, with Retry and Cancel, "Se ha producido el error N. <descripción> ¿Desea
// reintentar?". Retry restarts the clock; Cancel abandons the operation (what was
// already done stays done).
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

    explicit RetryRule(Interaction& ui, Clock clock = std::chrono::steady_clock::now);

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
};

} // namespace zorv
