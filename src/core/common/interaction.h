// How a service talks to the person at the screen in the middle of an operation:
// messages, questions, input, the wait window, progress and the cancel flag. The Qt
// implementation shows real dialogs; tests use ScriptedInteraction.
#pragma once

#include <QString>

#include <optional>

namespace zorv {

enum class Icon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry };

// Progress of a long operation, with the cancel flag that an "Interrumpir Proceso" or
// "Cancelar" button sets. Operations call step() once per record and stop when it
// returns false.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void start(qint64 total, const QString& label = {}) = 0;
    // Reports `done` of the total; returns false when the user asked to stop.
    virtual bool step(qint64 done) = 0;
    virtual void finish() = 0;
    virtual bool cancelled() const = 0;
};

class Interaction {
public:
    virtual ~Interaction() = default;

    virtual void message(const QString& text, Icon icon, const QString& title = {}) = 0;
    virtual Answer ask(const QString& text, Buttons buttons, Icon icon = Icon::Question,
                       const QString& title = {}) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& initial = {}) = 0;

    // The wait window: shown without blocking, its message replaced, closed.
    virtual void showWait(const QString& text) = 0;
    virtual void hideWait() = 0;
    // The hourglass pointer during database work.
    virtual void setBusy(bool busy) = 0;

    virtual Progress& progress() = 0;
};

// Progress that nobody watches and nobody cancels.
class SilentProgress : public Progress {
public:
    void start(qint64, const QString&) override {}
    bool step(qint64) override { return true; }
    void finish() override {}
    bool cancelled() const override { return false; }
};

} // namespace zorv
