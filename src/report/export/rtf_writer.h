// The word-processor export: the report as an RTF table, written under the name the
// caller gives (the `.doc` name the users expect).
#pragma once

#include "report/export/sheet.h"

namespace zorv::report {

// Writes `sheet` as an RTF document with one table row per sheet row; bold cells are
// bold, numbers are right-aligned in the Argentine form ("1.521,28"). Text outside ASCII
// is written as \uN\'xx so readers that skip the fallback keep the next character.
// Returns false with a Spanish message in `error` (when given) if the file cannot be
// written.
bool writeRtfDocument(const Sheet& sheet, const QString& path, QString* error);

} // namespace zorv::report
