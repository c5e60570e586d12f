// What a user's text may hold before it is stored: no control characters, and no more than
// its field. The editor, the command line and the master-data services all ask here, so the
// same text is refused the same way everywhere.
#pragma once

#include <QString>

#include <optional>

namespace zorv {

// True when `text` holds a control character (line break, tab, NUL and the rest of C0 and
// C1, or a Unicode line or paragraph separator): one line of a list, a report or a file of
// entries would become two, or be cut short.
bool hasControlCharacters(const QString& text);

// Why `text` cannot be stored in the field `label` of `size` characters (0: no limit), or
// nothing when it can.
std::optional<QString> storedTextProblem(const QString& text, const QString& label, int size);

} // namespace zorv
