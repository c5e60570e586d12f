// The backup window: asks to begin, then hands the folder to the backup service.
#include "ui/backup/backup_window.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace zorv::ui {

// The base is built before m_request, so request.exerciseName is read before the request is moved
// into the member.
BackupWindow::BackupWindow(BackupRequest request, Interaction& ui, QWidget* parent)
    : BackupDialog({QStringLiteral("frmBackUp"), QStringLiteral("Backup"), QStringLiteral("BACKUP"),
                    QStringLiteral("&Destino de la Copia:")},
                   request.exerciseName, ui, parent)
    , m_request(std::move(request))
    , m_overwrite(new QCheckBox(QStringLiteral("Sobreescribir si el backup si ya existe"), this)) {
    m_overwrite->setObjectName(QStringLiteral("chkSobreescribir"));
    body()->addWidget(m_overwrite);
}

void BackupWindow::run() {
    // Any answer other than Ok records Declined and starts no backup.
    if (ui().ask(QStringLiteral("Pulsar [Aceptar] para comenzar"), Buttons::OkCancel,
                 Icon::Warning) != Answer::Ok) {
        m_outcome = BackupOutcome::Declined;
        return;
    }
    // A copy is filled on each run, so the stored request stays as given and the folder and
    // overwrite choice are read fresh each time.
    BackupRequest request = m_request;
    request.destination = folder();
    request.overwrite = m_overwrite->isChecked();
    // The outcome of the backup service is kept in m_outcome.
    m_outcome = ExerciseBackup(ui()).backup(request, progress());
}

} // namespace zorv::ui
