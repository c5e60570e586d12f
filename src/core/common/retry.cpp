// The retry rule's decisions: when a failure is retried in silence, the question the
// user sees after that, and what each answer does.
#include "core/common/retry.h"

namespace zorv {

namespace {

// Failures are retried in silence while the elapsed time, in whole seconds (as the
// "hh:mm:ss" text the rule compares), is at most this.
constexpr std::chrono::seconds kSilentRetries{5};

const QString kAutomationError = QStringLiteral("Error de automatización");

} // namespace

RetryRule::RetryRule(Interaction& ui, Clock clock)
    : m_ui(ui)
    , m_clock(std::move(clock)) {}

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
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(m_clock() - started);
    if (elapsed <= kSilentRetries) return started;
    m_ui.setBusy(false);
    if (m_ui.ask(questionFor(e), Buttons::RetryCancel, Icon::Question) != Answer::Retry)
        throw RetryCancelled{e};
    m_ui.setBusy(true);
    return m_clock();
}

} // namespace zorv
