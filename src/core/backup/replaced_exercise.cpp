// Keeping, listing and pruning the copies of replaced exercise files.
#include "core/backup/replaced_exercise.h"

#include "core/backup/zip_steps.h"
#include "core/manager/database_files.h"
#include "jet/error.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace zorv {

namespace {

QString keptPrefix(const QString& databasePath) {
    return QFileInfo(databasePath).fileName() + QStringLiteral(".anterior-");
}

// The kept name for the `n`th restore within one second: base, base-02, base-03 ... so that
// names sort in the order they were made.
QString keptName(const QString& base, int n) {
    return n == 1 ? base : base + QStringLiteral("-%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The number after the newest kept copy made in the second of `base`: a name freed by
// pruning is never used again, since it would sort before the newer copies.
int nextKeptNumber(const QString& databasePath, const QString& base) {
    int last = 0;
    for (const QString& kept : replacedFiles(databasePath))
        if (kept == base)
            last = std::max(last, 1);
        else if (kept.startsWith(base + u'-'))
            last = std::max(last, kept.mid(base.size() + 1).toInt());
    return last + 1;
}

} // namespace

QString keepReplacedFile(const QString& databasePath, const QDateTime& when) {
    const QString base =
        QFileInfo(databasePath)
            .dir()
            .filePath(keptPrefix(databasePath) + when.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    for (int n = nextKeptNumber(databasePath, base);; ++n) {
        try {
            keepDatabaseAs(backup_detail::native(databasePath),
                           backup_detail::native(keptName(base, n)));
            return keptName(base, n);
        } catch (const jet::Error& e) {
            // Another restore took the name meanwhile; past 99 something else is wrong.
            if (e.number() != jet::kErrDatabaseExists || n >= 99) throw;
        }
    }
}

QStringList replacedFiles(const QString& databasePath) {
    const QFileInfo exercise(databasePath);
    QStringList kept;
    const QStringList names = exercise.dir().entryList({keptPrefix(databasePath) + u'*'},
                                                       QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names)
        if (!name.endsWith(QStringLiteral("-wal")) && !name.endsWith(QStringLiteral("-journal")) &&
            !name.endsWith(QStringLiteral("-shm")) && !name.endsWith(QStringLiteral(".parcial")))
            kept << exercise.dir().filePath(name);
    return kept;
}

void pruneReplacedFiles(const QString& databasePath) {
    const QStringList kept = replacedFiles(databasePath);
    for (qsizetype i = 0; i + kKeptReplacedFiles < kept.size(); ++i) {
        try {
            removeDatabase(backup_detail::native(kept[i]));
        } catch (const jet::Error&) {
            // Housekeeping only: a copy left behind costs space, never data.
        }
    }
}

} // namespace zorv
