// Reading the grid appearance from the per-user settings.
#include "core/common/grid_appearance.h"

namespace zorv {

namespace {

// No real setting holds this, so it tells a missing key from an empty one.
const QString kMissing = QStringLiteral("\x01missing");

QString readOrWrite(UserSettings& settings, const QString& key, const QString& fallback) {
    const QString value = settings.value(key, kMissing);
    if (value != kMissing) return value;
    settings.setValue(key, fallback);
    return fallback;
}

bool flagAt(const QString& format, qsizetype index) {
    return index < format.size() && format[index].toUpper() == u'S';
}

} // namespace

GridAppearance readGridAppearance(UserSettings& settings) {
    GridAppearance look;
    look.showLines = readOrWrite(settings, kGridLinesKey, QStringLiteral("Si")) == u"Si";
    look.fontName = readOrWrite(settings, kGridFontNameKey, look.fontName);
    look.fontColor = readOrWrite(settings, kGridFontColorKey, QStringLiteral("0")).toInt();
    const QString format = readOrWrite(settings, kGridFontFormatKey, QStringLiteral("08NNNN"));
    bool ok = false;
    const int size = format.left(2).trimmed().toInt(&ok);
    look.fontSize = ok && size > 0 ? size : 8;
    look.bold = flagAt(format, 2);
    look.italic = flagAt(format, 3);
    look.strikeOut = flagAt(format, 4);
    look.underline = flagAt(format, 5);
    return look;
}

} // namespace zorv
