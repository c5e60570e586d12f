// frmRestore's work: an exercise replaced by the database in "<source>/<exercise>.zip".
// Nothing of the exercise changes until the backup has proved whole and sound:
//  1. the archive is there and the user confirms;
//  2. nobody has the exercise open (its presence lock), on any computer;
//  3. the database is extracted, CRC checked, to a hidden folder beside the exercise;
//  4. it opens as one of our databases with the exercises' password;
//  5. its book passes the check (checkBook);
//  6. only then, holding the exercise's lock exclusively, it takes the exercise's place in
//     one rename.
// A refusal at any step leaves the exercise byte for byte as it was.
#pragma once

#include "core/backup/backup_archive.h"
#include "core/common/interaction.h"

#include <QString>

namespace zorv {

struct RestoreRequest {
    QString exerciseName; // names the archive
    QString databasePath; // the exercise's file, replaced (made when it does not exist)
    QString password;     // of the exercise databases
    QString source;       // the folder that holds the archive
};

class ExerciseRestore {
public:
    explicit ExerciseRestore(Interaction& ui)
        : m_ui(ui) {}

    // Asks for confirmation (Yes/No), then restores, telling `progress` while extracting.
    // Every refusal and failure is told through the Interaction; success with "La
    // recuperación del Backup ha finalizado". The result's review is the book check of the
    // backup when it got that far. Never throws. The caller closes its own handle on the
    // exercise first (an open handle is a refusal of step 2) and reopens it afterwards.
    BackupResult restore(const RestoreRequest& request, Progress& progress);

    static QString finishedText();
    static QString inUseText();
    static QString confirmationText();

private:
    BackupResult tell(BackupOutcome outcome, const QString& text, Icon icon = Icon::Warning);
    BackupResult checkAndReplace(const RestoreRequest& request, const QString& extracted);

    Interaction& m_ui;
};

} // namespace zorv
