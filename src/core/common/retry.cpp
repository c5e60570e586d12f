// The retry rule's decisions: which failures are retried in silence and how often, the
// question the user sees after that, and what each answer does.
//  1. busy or locked by another user (it goes away by itself): retried in silence, after
//     a growing pause, while no more than five seconds have passed since the operation
//     started; then the question;
//  2. any other failure of the step (a read-only file or folder, a full disk, a disk
//     error, a refused value): the question at once;
//  3. a refusal no retry can change (a wrong password, a file that is not ours): thrown
//     at once as RetryCancelled, without a question; the caller shows it.
#include "core/common/retry.h"

#include "core/common/retry_pause.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace zorv {

namespace {

// Failures are retried in silence while the elapsed time, in whole seconds (as the
// "hh:mm:ss" text the rule compares), is at most this.
constexpr std::chrono::seconds kSilentRetries{5};
constexpr std::chrono::milliseconds kShortestPause{2};
constexpr std::chrono::milliseconds kLongestPause{200};

const QString kAutomationError = QStringLiteral("Error de automatización");

enum class FailureKind { Passing, Lasting, Refusal };

FailureKind kindOf(const jet::Error& e) {
    switch (e.number()) {
    case jet::kErrTableLocked:
    case jet::kErrCouldNotLock:
    case 3211: // table in use by another person or process
        return FailureKind::Passing;
    case jet::kErrWrongPassword:
    case jet::kErrNotDatabase:
        return FailureKind::Refusal;
    default:
        return FailureKind::Lasting;
    }
}

RetryPause& currentPause() {
    static RetryPause pause = [](std::chrono::milliseconds p) { std::this_thread::sleep_for(p); };
    return pause;
}

} // namespace

std::chrono::milliseconds retryPauseAfter(std::chrono::milliseconds elapsed) {
    return std::clamp(elapsed / 2, kShortestPause, kLongestPause);
}

void waitBeforeRetry(std::chrono::milliseconds pause) {
    currentPause()(pause);
}

ScopedRetryPause::ScopedRetryPause(RetryPause pause)
    : m_previous(std::exchange(currentPause(), std::move(pause))) {}

ScopedRetryPause::~ScopedRetryPause() {
    currentPause() = std::move(m_previous);
}

RetryRule::RetryRule(Interaction& ui, Clock clock, RetryPause pause)
    : m_ui(ui)
    , m_clock(std::move(clock))
    , m_pause(std::move(pause)) {}

QString RetryRule::questionFor(const jet::Error& e) {
    const QString description = QString::fromStdString(e.description());
    if (description == kAutomationError)
        return kAutomationError + QStringLiteral(". Salga de Velmarin y entre nuevamente, es "
                                                 "probable que este error se corrija saliendo "
                                                 "del programa. ¿Desea reintentar?");
    return QStringLiteral("Se ha producido el error ") + QString::number(e.number()) +
           QStringLiteral(". ") + description + QStringLiteral(" ¿Desea reintentar?");
}

std::chrono::steady_clock::time_point
RetryRule::afterFailure(const jet::Error& e, std::chrono::steady_clock::time_point started) {
    const FailureKind kind = kindOf(e);
    if (kind == FailureKind::Refusal) throw RetryCancelled{e};
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(m_clock() - started);
    if (kind == FailureKind::Passing &&
        std::chrono::duration_cast<std::chrono::seconds>(elapsed) <= kSilentRetries) {
        const auto pause = retryPauseAfter(elapsed);
        if (m_pause)
            m_pause(pause);
        else
            waitBeforeRetry(pause);
        return started;
    }
    m_ui.setBusy(false);
    if (m_ui.ask(questionFor(e), Buttons::RetryCancel, Icon::Question) != Answer::Retry)
        throw RetryCancelled{e};
    m_ui.setBusy(true);
    return m_clock();
}

} // namespace zorv
