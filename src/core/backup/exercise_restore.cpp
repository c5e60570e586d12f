// The restore: extract beside the exercise, prove the copy, keep the old file, then one
// rename.
#include "core/backup/exercise_restore.h"

#include "core/backup/replaced_exercise.h"
#include "core/backup/zip_steps.h"
#include "core/db/database_file.h"
#include "core/manager/database_files.h"
#include "jet/error.h"
#include "jet/presence_lock.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

namespace zorv {

namespace {

using backup_detail::native;

// Closes every refusal and failure from the extraction on. None of them has touched the exercise's
// file.
const QString kUnchanged = QStringLiteral("El ejercicio no se modificó.");

// Why an extracted file is not an exercise of ours that can be opened.
QString openFailureText(const jet::Error& e) {
    // Turns the engine's error number into the reason shown. Unknown numbers fall back to the
    // engine's own description.
    switch (e.number()) {
    case jet::kErrWrongPassword:
        return QStringLiteral("Error: La base de datos del backup tiene otra contraseña.");
    case jet::kErrNotDatabase:
        return QStringLiteral("Error: El backup no contiene una base de datos de ejercicio.");
    default:
        return QStringLiteral("Error: No se puede abrir la base de datos del backup: ") +
               QString::fromStdString(e.description());
    }
}

// Any engine error counts as in use, so a doubtful check refuses the restore rather than replacing
// a file that may be open.
bool inUse(const QString& path) {
    try {
        return jet::isDatabaseInUse(native(path));
    } catch (const jet::Error&) {
        return true; // what cannot be told counts as in use
    }
}

// Step 6 under the exclusive lock: the exercise keeps a second name first, then the
// extracted file takes its place in one rename. Returns the kept name (empty when there
// was no exercise yet); a failure removes what it kept, so nothing is changed.
QString replaceKeepingPrevious(const QString& extracted, const QString& exercise) {
    // Only an existing exercise is kept. Restoring into a missing one keeps nothing and returns an
    // empty name.
    const QString kept = QFileInfo::exists(exercise)
                             ? keepReplacedFile(exercise, QDateTime::currentDateTime())
                             : QString();
    try {
        moveDatabase(native(extracted), native(exercise), true);
    } catch (const jet::Error&) {
        // The kept copy is removed so no stray copy remains when the rename failed.
        try {
            if (!kept.isEmpty()) removeDatabase(native(kept));
        } catch (const jet::Error&) {
            // The exercise is unchanged either way; the failure told is the rename's.
        }
        // Rethrown so checkAndReplace reports the rename's own error, including kErrFileInUse.
        throw;
    }
    return kept;
}

} // namespace

QString ExerciseRestore::keptText(const QString& kept) {
    // An empty name leaves the success text as finishedText() alone.
    return kept.isEmpty() ? QString()
                          : QStringLiteral("\nEl ejercicio reemplazado se conservó en:\n") + kept;
}

QString ExerciseRestore::finishedText() {
    return QStringLiteral("La recuperación del Backup ha finalizado");
}

QString ExerciseRestore::inUseText() {
    return QStringLiteral("Error: No se ha podido recuperar el backup debido a que el ejercicio "
                          "se encuentra abierto por algún usuario.");
}

QString ExerciseRestore::confirmationText() {
    return QStringLiteral("Tenga en cuenta que se reemplazará la información de este ejercicio "
                          "por la que está guardada en el Backup. ¿Desea continuar?");
}

BackupResult ExerciseRestore::tell(BackupOutcome outcome, const QString& text, Icon icon) {
    m_ui.setBusy(false);
    m_ui.message(text, icon);
    // Leaves review and keptFile empty; the caller adds them where they apply.
    return {outcome, std::nullopt};
}

BackupResult ExerciseRestore::restore(const RestoreRequest& request, Progress& progress) {
    const QString archive = backupArchivePath(request.source, request.exerciseName);
    if (!QFileInfo(archive).isFile())
        return tell(BackupOutcome::Refused,
                    QStringLiteral("No existe un backup realizado en \n") + archive + u'\n');
    // Any answer but Yes declines silently: no message follows.
    if (m_ui.ask(confirmationText(), Buttons::YesNo, Icon::Information) != Answer::Yes)
        return {BackupOutcome::Declined, std::nullopt};
    // Optional, and called only after Yes, so a No never closes the caller's handle. A false
    // return declines without a message.
    if (request.releaseOwnHandle && !request.releaseOwnHandle())
        return {BackupOutcome::Declined, std::nullopt};
    // Checked before extracting so no work is spent on an open exercise. The exclusive lock at
    // step 6 checks again.
    if (inUse(request.databasePath)) return tell(BackupOutcome::Refused, inUseText());
    const QString folder = QFileInfo(request.databasePath).absolutePath();
    // Made in the exercise's own folder, so the extracted file and the exercise lie on the same
    // disk for the final move. The folder goes when `work` leaves scope.
    QTemporaryDir work(folder + QStringLiteral("/.restaurando-XXXXXX"));
    if (!work.isValid())
        return tell(BackupOutcome::Failed,
                    QStringLiteral("No se puede crear una carpeta temporal en ") + folder +
                        QStringLiteral(": ") + work.errorString());
    const QString extracted = work.filePath(archiveMemberName(request.databasePath));
    m_ui.setBusy(true);
    try {
        platform::extractMember(native(archive), native(archiveMemberName(request.databasePath)),
                                native(extracted),
                                backup_detail::percentOf(progress, QStringLiteral("Restore")));
    } catch (const platform::ZipError& e) {
        progress.finish();
        const bool stopped = e.failure() == platform::ZipFailure::Cancelled;
        // A failed extraction is Refused, a bad archive, unlike the backup, where the same failure
        // is Failed.
        return tell(stopped ? BackupOutcome::Cancelled : BackupOutcome::Refused,
                    backup_detail::zipFailureText(e) + u'\n' + kUnchanged,
                    stopped ? Icon::Information : Icon::Warning);
    }
    progress.finish();
    return checkAndReplace(request, extracted);
}

// Steps 4 to 6 on the extracted file.
BackupResult ExerciseRestore::checkAndReplace(const RestoreRequest& request,
                                              const QString& extracted) {
    BookReview review{QStringLiteral("la recuperación del backup de ") + request.exerciseName, {}};
    try {
        // `db` is destroyed at the end of this block, before the extracted file is moved.
        auto db = openDatabaseFile(native(extracted), request.password.toStdString());
        review.problems = checkBook(*db);
    } catch (const jet::Error& e) {
        return tell(BackupOutcome::Refused, openFailureText(e) + u'\n' + kUnchanged);
    }
    // The review travels with the refusal so the caller can show the problems found.
    if (!review.clean()) {
        BackupResult refused =
            tell(BackupOutcome::Refused,
                 QStringLiteral("Error: La revisión del libro encontró problemas en el backup.\n") +
                     kUnchanged);
        refused.review = std::move(review);
        return refused;
    }
    QString kept;
    try {
        // The lock lives until the end of this block, covering both the keeping and the rename.
        // kErrFileInUse means someone opened the exercise after step 2.
        const auto lock = jet::PresenceLock::exclusive(native(request.databasePath));
        kept = replaceKeepingPrevious(extracted, request.databasePath);
    } catch (const jet::Error& e) {
        if (e.number() == jet::kErrFileInUse) return tell(BackupOutcome::Refused, inUseText());
        return tell(BackupOutcome::Failed, QStringLiteral("Error: No se pudo reemplazar el "
                                                          "ejercicio: ") +
                                               QString::fromStdString(e.description()) + u'\n' +
                                               kUnchanged);
    }
    // Runs only after a successful replacement. Its errors are swallowed, so housekeeping never
    // turns a finished restore into a failure.
    pruneReplacedFiles(request.databasePath);
    BackupResult done =
        tell(BackupOutcome::Done, finishedText() + keptText(kept), Icon::Information);
    done.review = std::move(review);
    // Empty when there was no exercise to keep.
    done.keptFile = kept;
    return done;
}

} // namespace zorv
