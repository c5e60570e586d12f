// The backup: snapshot into a hidden folder beside the exercise, compress, put in place.
#include "core/backup/exercise_backup.h"

#include "core/backup/zip_steps.h"
#include "core/common/retry.h"
#include "core/manager/database_files.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace zorv {

namespace {

using backup_detail::native;

// Closes most refusals and failures of the backup. The missing-exercise refusal goes without it.
const QString kNotDone = QStringLiteral("No se ha podido realizar el Backup.");

// The snapshot goes beside the exercise: the same disk as the database, which has room
// for a copy of it more surely than a small temporary folder has.
QString snapshotFolderPattern(const QString& databasePath) {
    return QFileInfo(databasePath).absolutePath() + QStringLiteral("/.respaldo-XXXXXX");
}

} // namespace

QString ExerciseBackup::finishedText() {
    return QStringLiteral("Backup finalizado");
}

// Every exit of backup() goes through here, so the busy state set before the snapshot is cleared
// on success, failure and cancel alike. For the early refusals, clearing it is harmless.
BackupOutcome ExerciseBackup::tell(BackupOutcome outcome, const QString& text, Icon icon) {
    m_ui.setBusy(false);
    m_ui.message(text, icon);
    return outcome;
}

BackupOutcome ExerciseBackup::backup(const BackupRequest& request, Progress& progress) {
    // Worked before the checks because the overwrite check needs it: destination "/copias/" and
    // exercise " Empresa " give "/copias/Empresa.zip".
    const QString archive = backupArchivePath(request.destination, request.exerciseName);
    if (!QFileInfo(request.destination).isDir())
        return tell(BackupOutcome::Refused, QStringLiteral("No existe la carpeta ") +
                                                request.destination + u'\n' + kNotDone);
    // With overwrite set, the existing archive is left for writeArchive, which is told to replace
    // it.
    if (QFileInfo::exists(archive) && !request.overwrite)
        return tell(BackupOutcome::Refused, QStringLiteral("Existe un backup realizado en \n") +
                                                archive + u'\n' + kNotDone);
    if (!QFileInfo(request.databasePath).isFile())
        return tell(BackupOutcome::Refused,
                    QStringLiteral("No existe el ejercicio ") + request.exerciseName);
    // QTemporaryDir deletes the folder, snapshot included, when `work` leaves scope, on every
    // return below.
    QTemporaryDir work(snapshotFolderPattern(request.databasePath));
    if (!work.isValid())
        return tell(BackupOutcome::Failed, QStringLiteral("No se puede crear una carpeta "
                                                          "temporal junto al ejercicio: ") +
                                               work.errorString() + u'\n' + kNotDone);
    const QString snapshot = work.filePath(archiveMemberName(request.databasePath));
    m_ui.setBusy(true);
    try {
        // Only the snapshot runs under the retry rule. When the user gives up, the engine's error
        // is told and the outcome is Failed.
        RetryRule(m_ui).run([&] {
            copyDatabase(native(request.databasePath), request.password.toStdString(),
                         native(snapshot));
        });
    } catch (const RetryCancelled& cancelled) {
        return tell(BackupOutcome::Failed,
                    QString::fromStdString(cancelled.error.description()) + u'\n' + kNotDone);
    }
    try {
        // The member is named after the snapshot's bare name. That equals the exercise file's,
        // which is the name the restore extracts.
        platform::writeArchive(native(archive), native(archiveMemberName(snapshot)),
                               native(snapshot), request.overwrite,
                               backup_detail::percentOf(progress, QStringLiteral("Backup")));
    } catch (const platform::ZipError& e) {
        // Finished before the message so the progress display closes on failure as on success.
        progress.finish();
        // A cancel from the ZIP layer is the user's choice, told with an information icon. Any
        // other ZIP failure is Failed.
        const bool stopped = e.failure() == platform::ZipFailure::Cancelled;
        return tell(stopped ? BackupOutcome::Cancelled : BackupOutcome::Failed,
                    backup_detail::zipFailureText(e) + u'\n' + kNotDone,
                    stopped ? Icon::Information : Icon::Warning);
    }
    progress.finish();
    return tell(BackupOutcome::Done, finishedText(), Icon::Information);
}

} // namespace zorv
