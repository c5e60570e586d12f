// frmBackUp's work: an exercise database compressed into "<destination>/<exercise>.zip".
// The archive is made from a consistent snapshot of the database (others may keep saving
// entries meanwhile) and takes the place of an older one only once it is complete and read
// back, so a cancel, a full disk or an unwritable destination leaves the older backup as
// it was and no partial archive.
#pragma once

#include "core/backup/backup_archive.h"
#include "core/common/interaction.h"

#include <QString>

namespace zorv {

struct BackupRequest {
    QString exerciseName; // names the archive
    QString databasePath; // the exercise's file
    QString password;     // of the exercise databases
    QString destination;  // the folder that receives the archive
    bool overwrite = false;
};

class ExerciseBackup {
public:
    explicit ExerciseBackup(Interaction& ui)
        : m_ui(ui) {}

    // Writes the archive, telling `progress` and stopping when it says so. Every refusal
    // and failure is told through the Interaction ("Existe un backup realizado en ...",
    // "Error: El disco puede estar lleno." ...), success with "Backup finalizado". Asks
    // nothing beyond the retry question of the snapshot; never throws.
    BackupOutcome backup(const BackupRequest& request, Progress& progress);

    static QString finishedText(); // "Backup finalizado"

private:
    BackupOutcome tell(BackupOutcome outcome, const QString& text, Icon icon = Icon::Warning);

    Interaction& m_ui;
};

} // namespace zorv
