// The four per-user settings that give every grid its look: grid lines, font name,
// font colour and font format. A missing setting is written with its default, so the
// user finds all four in the settings store after the first grid opens.
#pragma once

#include "core/common/user_settings.h"

#include <QString>

namespace zorv {

struct GridAppearance {
    bool showLines = true;
    QString fontName = QStringLiteral("Ms Sans Serif");
    int fontColor = 0; // the classic BGR colour number: 0x00BBGGRR
    int fontSize = 8;
    bool bold = false;
    bool italic = false;
    bool strikeOut = false;
    bool underline = false;
};

// The keys, as the settings store holds them.
inline const QString kGridLinesKey = QStringLiteral("Mostrar líneas en las rejillas");
inline const QString kGridFontNameKey =
    QStringLiteral("Fuente de las rejillas - Nombre de la fuente");
inline const QString kGridFontColorKey =
    QStringLiteral("Fuente de las rejillas - Color de la fuente");
inline const QString kGridFontFormatKey =
    QStringLiteral("Fuente de las rejillas - Formato de la fuente");

// Reads the four settings, writing the default of each one that is missing:
//  1. "Mostrar líneas en las rejillas": "Si" shows lines, anything else hides them.
//  2. font name, default "Ms Sans Serif".
//  3. font colour, default 0; a value that is not a number reads as 0.
//  4. font format "08NNNN": characters 1-2 the size (not a number: 8), then bold, italic,
//     strikethrough and underline, each on when "S".
GridAppearance readGridAppearance(UserSettings& settings);

} // namespace zorv
