// Archive paths and names of the exercise backups.
#include "core/backup/backup_archive.h"

#include <QFileInfo>

namespace zorv {

QString backupArchivePath(const QString& folder, const QString& exerciseName) {
    QString base = folder;
    while (base.size() > 1 && base.endsWith(u'/'))
        base.chop(1);
    return base + u'/' + exerciseName.trimmed() + QStringLiteral(".zip");
}

QString archiveMemberName(const QString& databasePath) {
    return QFileInfo(databasePath).fileName();
}

} // namespace zorv
