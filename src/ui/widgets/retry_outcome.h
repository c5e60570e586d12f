// What a window does with a step the user gave up at the retry question. The retry rule
// lives in the services (core/common/retry.h): they retry, ask Retry/Cancel through
// Interaction and throw RetryCancelled on Cancel. A window never retries nor asks; it only
// decides, here, what a cancelled step leaves on the screen.
#pragma once

#include "core/common/retry.h"

#include <utility>

namespace zorv::ui {

// The result of `step` (a service call), or `whenCancelled` when the user cancelled at the
// retry question.
template <typename Step, typename T>
auto unlessCancelled(Step&& step, T whenCancelled) -> decltype(step()) {
    try {
        return std::forward<Step>(step)();
    } catch (const RetryCancelled&) {
        return whenCancelled;
    }
}

// Runs `step`; false when the user cancelled at the retry question.
template <typename Step> bool completed(Step&& step) {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const RetryCancelled&) {
        return false;
    }
}

} // namespace zorv::ui
