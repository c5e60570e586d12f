// frmBackUp ("Backup"): the selected exercise compressed into "<carpeta>/<ejercicio>.zip".
#pragma once

#include "core/backup/exercise_backup.h"
#include "ui/backup/backup_dialog.h"

class QCheckBox;

namespace zorv::ui {

class BackupWindow : public BackupDialog {
    Q_OBJECT
public:
    // `request` names the exercise, its file and password; the window adds the folder and
    // the overwrite choice.
    BackupWindow(BackupRequest request, Interaction& ui, QWidget* parent = nullptr);

    QCheckBox* overwriteBox() const { return m_overwrite; }
    BackupOutcome lastOutcome() const { return m_outcome; }

protected:
    void run() override;

private:
    BackupRequest m_request;
    QCheckBox* m_overwrite;
    BackupOutcome m_outcome = BackupOutcome::Declined;
};

} // namespace zorv::ui
