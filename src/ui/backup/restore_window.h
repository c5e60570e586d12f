// frmRestore ("Recuperar Backup"): the selected exercise replaced by its backup in
// "<carpeta>/<ejercicio>.zip". When that exercise is the one open in the main window, it is
// closed for the restore and opened again afterwards, whatever the outcome.
#pragma once

#include "core/backup/exercise_restore.h"
#include "ui/backup/backup_dialog.h"
#include "ui/backup/open_exercise.h"

namespace zorv::ui {

class RestoreWindow : public BackupDialog {
    Q_OBJECT
public:
    // `open` may be null (nothing open: at start).
    RestoreWindow(RestoreRequest request, const OpenExercise* open, Interaction& ui,
                  QWidget* parent = nullptr);

    // The last run's result: its outcome and the book check of the backup.
    const BackupResult& lastResult() const { return m_result; }

protected:
    void run() override;

private:
    RestoreRequest m_request;
    const OpenExercise* m_open;
    BackupResult m_result{BackupOutcome::Declined, std::nullopt};
};

} // namespace zorv::ui
