// The check of a user's text before it is stored.
#include "core/common/text_rules.h"

#include <algorithm>

namespace zorv {

bool hasControlCharacters(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
    });
}

std::optional<QString> storedTextProblem(const QString& text, const QString& label, int size) {
    if (hasControlCharacters(text))
        return QStringLiteral("%1 no puede contener saltos de línea, tabulaciones ni otros "
                              "caracteres de control.")
            .arg(label);
    if (size > 0 && text.size() > size)
        return QStringLiteral("%1 admite hasta %2 caracteres; el texto tiene %3.")
            .arg(label)
            .arg(size)
            .arg(text.size());
    return std::nullopt;
}

} // namespace zorv
