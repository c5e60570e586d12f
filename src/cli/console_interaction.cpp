// Messages and questions of the services, written for the person reading the console.
#include "cli/console_interaction.h"

#include "core/common/scripted_interaction.h"

#include <ostream>

namespace zorv::cli {

namespace {

// Only warnings and errors get a prefix; every other icon prints the bare text.
QString prefixFor(Icon icon) {
    switch (icon) {
    case Icon::Warning:
        return QStringLiteral("Aviso: ");
    case Icon::Error:
        return QStringLiteral("Error: ");
    default:
        return {};
    }
}

} // namespace

void ConsoleInteraction::message(const QString& text, Icon icon, const QString&) {
    m_err << (prefixFor(icon) + text).toStdString() << "\n";
}

Answer ConsoleInteraction::ask(const QString& text, Buttons buttons, Icon, const QString&) {
    // safeAnswer chooses among the offered buttons the answer that changes nothing; the question
    // and that answer are logged as "text -> Cancelar".
    const Answer answer = safeAnswer(buttons);
    m_err << text.toStdString() << " -> "
          << (answer == Answer::Cancel ? "Cancelar"
              : answer == Answer::No   ? "No"
                                       : "Aceptar")
          << "\n";
    return answer;
}

std::optional<QString> ConsoleInteraction::input(const QString& prompt, const QString&,
                                                 const QString&) {
    // No one can type an answer, so the prompt is logged and no value is returned.
    m_err << prompt.toStdString() << " -> (sin respuesta)\n";
    return std::nullopt;
}

Answer ConfirmingInteraction::ask(const QString& text, Buttons buttons, Icon icon,
                                  const QString& title) {
    // Falls back to the base answer when --yes was not given or Yes is not among the buttons, so
    // an Ok/Cancel question still gets the base answer even with --yes.
    if (!m_yes || !offers(buttons, Answer::Yes))
        return ConsoleInteraction::ask(text, buttons, icon, title);
    m_err << text.toStdString() << " -> Sí\n";
    return Answer::Yes;
}

} // namespace zorv::cli
