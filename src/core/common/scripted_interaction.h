// An Interaction without a screen: it records everything a service says or asks and
// answers from queues a test (or a non-interactive front end) fills beforehand. An
// empty queue gives the safe answer: Cancel or No to a question, nothing to an input.
#pragma once

#include "core/common/interaction.h"

#include <deque>
#include <vector>

namespace zorv {

// Progress that records what it was told and stops when told to.
class ScriptedProgress : public Progress {
public:
    void start(qint64 total, const QString& label = {}) override;
    bool step(qint64 done) override;
    void finish() override { m_finished = true; }
    bool cancelled() const override { return m_cancelled; }

    // The user presses "Interrumpir Proceso" when `done` reaches this count.
    void cancelAt(qint64 done) { m_cancelAt = done; }

    qint64 total() const { return m_total; }
    const QString& label() const { return m_label; }
    qint64 lastStep() const { return m_lastStep; }
    bool finished() const { return m_finished; }

private:
    qint64 m_total = 0;
    QString m_label;
    qint64 m_lastStep = -1;
    qint64 m_cancelAt = -1;
    bool m_cancelled = false;
    bool m_finished = false;
};

class ScriptedInteraction : public Interaction {
public:
    // One thing the service did to the screen, in order.
    struct Event {
        enum class Kind { Message, Question, Input, ShowWait, HideWait, Busy };
        Kind kind;
        QString text; // message, question or prompt; the wait text
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok; // questions only
        QString title;
        QString initial;   // Input only: the text the box opened with
        bool busy = false; // Busy only
    };
    using Kind = Event::Kind;

    // Answers for the next questions and input boxes, in order. A scripted answer that
    // is not one of the question's buttons throws std::logic_error: the test is wrong.
    void queueAnswer(Answer answer) { m_answers.push_back(answer); }
    void queueInput(std::optional<QString> text) { m_inputs.push_back(std::move(text)); }

    const std::vector<Event>& events() const { return m_events; }
    std::vector<Event> eventsOf(Kind kind) const;
    // The wait window's text while it is shown, and the pointer's state.
    const std::optional<QString>& waitText() const { return m_waitText; }
    bool busy() const { return m_busy; }
    // Answers and inputs queued but never asked for.
    qsizetype unusedAnswers() const { return qsizetype(m_answers.size() + m_inputs.size()); }

    void message(const QString& text, Icon icon, const QString& title = {}) override;
    Answer ask(const QString& text, Buttons buttons, Icon icon = Icon::Question,
               const QString& title = {}) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& initial = {}) override;
    void showWait(const QString& text) override;
    void hideWait() override;
    void setBusy(bool busy) override;
    ScriptedProgress& progress() override { return m_progress; }

private:
    std::vector<Event> m_events;
    std::deque<Answer> m_answers;
    std::deque<std::optional<QString>> m_inputs;
    std::optional<QString> m_waitText;
    bool m_busy = false;
    ScriptedProgress m_progress;
};

// The answer given when nobody is there to choose: the one that changes nothing.
Answer safeAnswer(Buttons buttons);
// Whether `answer` is one of the buttons offered.
bool offers(Buttons buttons, Answer answer);

} // namespace zorv
