// The safe-text rule: names and options are read through it before they reach SQL
// text, report formulas or file names, so the characters that would break those go.
#include "core/common/safe_text.h"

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

} // namespace zorv
