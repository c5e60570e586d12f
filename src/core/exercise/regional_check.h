// The regional-format check run at start and before the entry windows: the program's
// own short-date pattern, decimal sign and thousands separator must give "dd/mm/yyyy"
// dates and "1.521,28" amounts.
#pragma once

#include "core/common/interaction.h"
#include "core/common/user_settings.h"

#include <QDate>
#include <QString>

namespace zorv {

struct RegionalCheckResult {
    bool ok;
    QString message; // the warning to show when !ok; empty when ok
};

// Tests the date format on `today` and, only when it passes, the number format. Shows
// nothing: the caller decides whether a message is wanted.
RegionalCheckResult checkRegionalFormats(const UserSettings& settings, const QDate& today);

// The check followed by its warning box (warning icon) when it fails. Returns whether
// it passed; a window that needs the formats does not open otherwise.
bool checkRegionalFormatsAndWarn(const UserSettings& settings, const QDate& today, Interaction& ui);

} // namespace zorv
