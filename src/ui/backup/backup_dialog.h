// The shape frmBackUp and frmRestore share: the large red title, the folder ("drive") list,
// the exercise's name, the start and exit buttons, "Interrumpir Proceso" and the progress
// bar along the bottom while it runs (RunControls). A window of the pair says only what
// its start button does.
#pragma once

#include "core/common/interaction.h"
#include "ui/widgets/run_controls.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zorv::ui {

struct BackupDialogLayout {
    QString objectName;  // "frmBackUp"
    QString caption;     // "Backup"
    QString heading;     // "BACKUP"
    QString folderLabel; // "&Destino de la Copia:"
};

class BackupDialog : public QDialog {
    Q_OBJECT
public:
    BackupDialog(const BackupDialogLayout& layout, const QString& exerciseName, Interaction& ui,
                 QWidget* parent);

    // The chosen folder, as typed or picked from the list.
    QString folder() const;
    void setFolder(const QString& folder);
    QPushButton* startButton() const { return m_start; }
    QPushButton* exitButton() const { return m_exit; }
    QPushButton* interruptButton() const { return m_controls->interruptButton(); }
    QProgressBar* progressBar() const { return m_controls->progress().bar(); }
    // Esc while running interrupts the run, as "Interrumpir Proceso" does, instead of closing.
    void reject() override;

protected:
    // The start button's work; the buttons are disabled meanwhile and the bar hidden after.
    virtual void run() = 0;
    // Extra fields go here, between the name line and the buttons.
    QVBoxLayout* body() const { return m_body; }
    Progress& progress() { return m_controls->progress(); }
    Interaction& ui() { return m_ui; }

private:
    Interaction& m_ui;
    QComboBox* m_folder;
    QVBoxLayout* m_body;
    QPushButton* m_start;
    QPushButton* m_exit;
    RunControls* m_controls;
};

// The folders a backup can go to: the user's home, then the writable mounted volumes.
QStringList backupFolders();

} // namespace zorv::ui
