// Progress and messages of the ZIP steps of backup and restore.
#include "core/backup/zip_steps.h"

#include <QFile>

namespace zorv::backup_detail {

platform::ZipProgress percentOf(Progress& progress, const QString& label) {
    progress.start(100, label);
    return [&progress](double fraction) { return progress.step(qint64(fraction * 100.0)); };
}

QString zipFailureText(const platform::ZipError& error) {
    const QString detail = QString::fromLocal8Bit(error.what());
    switch (error.failure()) {
    case platform::ZipFailure::DiskFull:
        return QStringLiteral("Error: El disco puede estar lleno.");
    case platform::ZipFailure::CannotOpen:
        return QStringLiteral("Error: No se puede abrir el archivo ZIP.\n") + detail;
    case platform::ZipFailure::Damaged:
        return QStringLiteral("Error: El archivo ZIP está dañado.\n") + detail;
    case platform::ZipFailure::MissingMember:
        return QStringLiteral("Error: ") + detail;
    case platform::ZipFailure::Exists:
        return QStringLiteral("Error: ") + detail;
    case platform::ZipFailure::Cancelled:
        return QStringLiteral("Proceso interrumpido.");
    }
    return detail;
}

std::string native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace zorv::backup_detail
