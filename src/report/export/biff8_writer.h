// The spreadsheet export: an Excel 97 (BIFF8) workbook inside an OLE2 compound file.
#pragma once

#include "report/export/sheet.h"

namespace zorv::report {

// Rows a BIFF8 worksheet can hold; past it the rows continue on further worksheets
// named "<name> (2)", "<name> (3)" ...
inline constexpr int kBiff8MaxRowsPerSheet = 65536;

// Writes `sheet` as a workbook at `path`, replacing any file there. Text cells become
// shared strings, numbers numeric cells, bold cells use a bold font. Returns false with
// a Spanish message in `error` (when given) if the file cannot be written; a partial
// file is removed.
bool writeBiff8Workbook(const Sheet& sheet, const QString& path, QString* error);

} // namespace zorv::report
