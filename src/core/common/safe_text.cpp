// The safe-text rule: names and options are read through it before they reach SQL
// text, report formulas or file names, so the characters that would break those go.
// And the check of a user's text before it is stored.
#include "core/common/safe_text.h"

#include <algorithm>
#include <exception>

namespace zorv {

QString safeText(const QString& text) {
    QString out = text;
    out.removeIf(
        [](QChar c) { return c == u'\'' || c == u'<' || c == u'>' || c == u'|' || c == u'&'; });
    return out;
}

// Currency and date values come out in their regional text ("1521,28", "15/03/2024").
// Any failure to convert gives the empty text, never an error.
QString safeText(const jet::Value& value, const QString& fallback) {
    if (value.isNull()) return fallback;
    try {
        return safeText(QString::fromStdString(value.toText()));
    } catch (const std::exception&) {
        return {};
    }
}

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
