// frmRestore's work: an exercise replaced by the database in "<source>/<exercise>.zip".
// Nothing of the exercise changes until the backup has proved whole and sound:
//  1. the archive is there and the user confirms;
//  2. nobody has the exercise open (its presence lock), on any computer;
//  3. the database is extracted, CRC checked, to a hidden folder beside the exercise;
//  4. it opens as one of our databases with the exercises' password;
//  5. its book passes the check (checkBook);
//  6. only then, holding the exercise's lock exclusively, the exercise's file is kept
//     beside it under a second name (replaced_exercise.h) and the backup takes its place
//     in one rename.
// A refusal at any step, a failure to keep the old file among them, leaves the exercise
// byte for byte as it was.
#pragma once

#include "core/backup/backup_archive.h"
#include "core/common/interaction.h"

#include <QString>

#include <functional>

namespace zorv {

struct RestoreRequest {
    QString exerciseName; // names the archive
    QString databasePath; // the exercise's file, replaced (made when it does not exist)
    QString password;     // of the exercise databases
    QString source;       // the folder that holds the archive
    // Called once the user has confirmed, before anything is checked: a front end that has
    // the exercise open closes its own handle here (false: it could not, nothing is done).
    // It reopens the exercise after restore() returns, whatever the outcome.
    std::function<bool()> releaseOwnHandle;
};

class ExerciseRestore {
public:
    explicit ExerciseRestore(Interaction& ui)
        : m_ui(ui) {}

    // Asks for confirmation (Yes/No), then restores, telling `progress` while extracting.
    // Every refusal and failure is told through the Interaction; success with "La
    // recuperación del Backup ha finalizado", followed by where the replaced file was kept
    // (keptText). The result's review is the book check of the backup when it got that
    // far; its keptFile the kept copy. Never throws. A handle of the caller's own on the
    // exercise counts as a user of it (step 2) unless releaseOwnHandle closed it.
    BackupResult restore(const RestoreRequest& request, Progress& progress);

    static QString finishedText();
    // "\nEl ejercicio reemplazado se conservó en:\n<kept>"; nothing when nothing was kept.
    static QString keptText(const QString& kept);
    static QString inUseText();
    static QString confirmationText();

private:
    BackupResult tell(BackupOutcome outcome, const QString& text, Icon icon = Icon::Warning);
    BackupResult checkAndReplace(const RestoreRequest& request, const QString& extracted);

    Interaction& m_ui;
};

} // namespace zorv
