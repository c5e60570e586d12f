// Keeping a copy of a shown HTML report in the history folder under a name the user gives.
#pragma once

#include "core/common/interaction.h"

#include <QString>

#include <optional>

namespace zorv {

// The file name for the user's answer: the characters a file name cannot hold (/ \ : * ?
// " ' < > |) become "#", a trailing ".html" is dropped and ".html" added. Nullopt for an
// empty answer.
std::optional<QString> historyFileName(const QString& answer);

enum class HistorySave { Saved, Declined, Failed };

// Asks "Ingrese un Nombre para el Informe", creates `historyFolder` when missing and copies
// `shownFile` there under the answer, replacing an older copy; says "Informe Guardado".
// A copy that fails is told as such (with the reason), never as saved.
HistorySave saveToHistory(const QString& shownFile, const QString& historyFolder, Interaction& ui);

} // namespace zorv
