// The retry rule's decisions: which failures are retried in silence and how often, the
// question the user sees after that, and what each answer does.
#include "core/common/retry.h"

#include <algorithm>
#include <thread>

namespace zorv {

namespace {

// Failures are retried in silence while the elapsed time, in whole seconds (as the
// "hh:mm:ss" text the rule compares), is at most this.
constexpr std::chrono::seconds kSilentRetries{5};
constexpr std::chrono::milliseconds kFirstPause{2};
constexpr std::chrono::milliseconds kLongestPause{200};

const QString kAutomationError = QStringLiteral("Error de automatización");

} // namespace

RetryRule::RetryRule(Interaction& ui, Clock clock, Pause pause)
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

FailureKind RetryRule::kindOf(const jet::Error& e) {
    switch (e.number()) {
    case jet::kErrTableLocked:
    case jet::kErrCouldNotLock:
    case jet::kErrTableInUse:
        return FailureKind::Passing;
    case jet::kErrWrongPassword:
    case jet::kErrNotDatabase:
        return FailureKind::Refusal;
    default:
        return FailureKind::Lasting;
    }
}

std::chrono::milliseconds RetryRule::pauseAfter(int n) {
    std::chrono::milliseconds pause = kFirstPause;
    for (int i = 1; i < n && pause < kLongestPause; ++i)
        pause *= 2;
    return std::min(pause, kLongestPause);
}

void RetryRule::sleepFor(std::chrono::milliseconds pause) {
    std::this_thread::sleep_for(pause);
}

void RetryRule::afterFailure(const jet::Error& e, Attempts& attempts) {
    const FailureKind kind = kindOf(e);
    if (kind == FailureKind::Refusal) throw RetryCancelled{e, false};
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(m_clock() - attempts.started);
    if (kind == FailureKind::Passing && elapsed <= kSilentRetries) {
        m_pause(pauseAfter(++attempts.silentFailures));
        return;
    }
    m_ui.setBusy(false);
    if (m_ui.ask(questionFor(e), Buttons::RetryCancel, Icon::Question) != Answer::Retry)
        throw RetryCancelled{e};
    m_ui.setBusy(true);
    attempts = Attempts{m_clock()};
}

} // namespace zorv
