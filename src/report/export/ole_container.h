// The OLE2 compound file around a workbook stream, written with libgsf.
#pragma once

#include <QByteArray>
#include <QString>

namespace zorv::report {

// Writes a compound file at `path` holding one stream `streamName` with `data`,
// replacing any file there (libgsf writes beside it and renames on success). Returns
// false with the reason in `error` (when given).
bool writeCompoundFile(const QString& path, const char* streamName, const QByteArray& data,
                       QString* error);

} // namespace zorv::report
