// The ZIP layer seen from the backup services: progress through Progress, failures as the
// user's message. Internal to core/backup.
#pragma once

#include "core/common/interaction.h"
#include "platform/zip/zip_archive.h"

#include <QString>

namespace zorv::backup_detail {

// Progress in percent, labelled `label`; stops when the user asks to.
platform::ZipProgress percentOf(Progress& progress, const QString& label);

// The message for a failure of the ZIP layer ("Error: El disco puede estar lleno." ...).
QString zipFailureText(const platform::ZipError& error);

std::string native(const QString& path);

} // namespace zorv::backup_detail
