// The recording, queue-answering Interaction used by tests and by runs without a screen.
#include "core/common/scripted_interaction.h"

#include <stdexcept>

namespace zorv {

void ScriptedProgress::start(qint64 total, const QString& label) {
    m_total = total;
    m_label = label;
    m_lastStep = -1;
    m_cancelled = false;
    m_finished = false;
}

bool ScriptedProgress::step(qint64 done) {
    m_lastStep = done;
    if (m_cancelAt >= 0 && done >= m_cancelAt) m_cancelled = true;
    return !m_cancelled;
}

bool offers(Buttons buttons, Answer answer) {
    switch (buttons) {
    case Buttons::Ok:
        return answer == Answer::Ok;
    case Buttons::OkCancel:
        return answer == Answer::Ok || answer == Answer::Cancel;
    case Buttons::YesNo:
        return answer == Answer::Yes || answer == Answer::No;
    case Buttons::YesNoCancel:
        return answer == Answer::Yes || answer == Answer::No || answer == Answer::Cancel;
    case Buttons::RetryCancel:
        return answer == Answer::Retry || answer == Answer::Cancel;
    }
    return false;
}

Answer safeAnswer(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

std::vector<ScriptedInteraction::Event> ScriptedInteraction::eventsOf(Kind kind) const {
    std::vector<Event> found;
    for (const Event& e : m_events)
        if (e.kind == kind) found.push_back(e);
    return found;
}

void ScriptedInteraction::message(const QString& text, Icon icon, const QString& title) {
    m_events.push_back({.kind = Kind::Message, .text = text, .icon = icon, .title = title});
}

Answer ScriptedInteraction::ask(const QString& text, Buttons buttons, Icon icon,
                                const QString& title) {
    m_events.push_back(
        {.kind = Kind::Question, .text = text, .icon = icon, .buttons = buttons, .title = title});
    if (m_answers.empty()) return safeAnswer(buttons);
    const Answer answer = m_answers.front();
    m_answers.pop_front();
    if (!offers(buttons, answer))
        throw std::logic_error("scripted answer is not one of the question's buttons: " +
                               text.toStdString());
    return answer;
}

std::optional<QString> ScriptedInteraction::input(const QString& prompt, const QString& title,
                                                  const QString& initial) {
    m_events.push_back({.kind = Kind::Input,
                        .text = prompt,
                        .buttons = Buttons::OkCancel,
                        .title = title,
                        .initial = initial});
    if (m_inputs.empty()) return std::nullopt;
    // Copied out field by field: GCC 12 warns, wrongly, on moving the optional itself.
    const bool given = m_inputs.front().has_value();
    const QString text = m_inputs.front().value_or(QString());
    m_inputs.pop_front();
    if (!given) return std::nullopt;
    return text;
}

void ScriptedInteraction::showWait(const QString& text) {
    m_waitText = text;
    m_events.push_back({.kind = Kind::ShowWait, .text = text});
}

void ScriptedInteraction::hideWait() {
    m_waitText.reset();
    m_events.push_back({.kind = Kind::HideWait});
}

void ScriptedInteraction::setBusy(bool busy) {
    m_busy = busy;
    m_events.push_back({.kind = Kind::Busy, .busy = busy});
}

} // namespace zorv
