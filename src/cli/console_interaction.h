// The Interaction of zorv-cli: nobody sits at a console run by a script, so messages and
// questions are written to a stream (the error stream) and every question gets the
// answer that changes nothing.
#pragma once

#include "core/common/interaction.h"

#include <iosfwd>

namespace zorv::cli {

class ConsoleInteraction : public Interaction {
public:
    explicit ConsoleInteraction(std::ostream& err)
        : m_err(err) {}

    // "Aviso: <text>" for a warning, "Error: <text>" for an error, the text otherwise.
    void message(const QString& text, Icon icon, const QString& title = {}) override;
    // Writes the question and the answer that changes nothing (Cancel, or No, or Ok).
    Answer ask(const QString& text, Buttons buttons, Icon icon = Icon::Question,
               const QString& title = {}) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& initial = {}) override;
    void showWait(const QString&) override {}
    void hideWait() override {}
    void setBusy(bool) override {}
    Progress& progress() override { return m_progress; }

private:
    std::ostream& m_err;
    SilentProgress m_progress;
};

// The console's interaction answering Yes to every question that offers it, when the user
// gave --yes; otherwise the same as ConsoleInteraction.
class ConfirmingInteraction : public ConsoleInteraction {
public:
    ConfirmingInteraction(std::ostream& err, bool yes)
        : ConsoleInteraction(err)
        , m_err(err)
        , m_yes(yes) {}

    Answer ask(const QString& text, Buttons buttons, Icon icon = Icon::Question,
               const QString& title = {}) override;

private:
    std::ostream& m_err;
    bool m_yes;
};

} // namespace zorv::cli
