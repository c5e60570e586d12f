// The backup and restore windows' common layout and start/exit behaviour.
#include "ui/backup/backup_dialog.h"

#include "ui/shell/icons.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace zorv::ui {

// Home comes first; each volume that is valid, ready and writable follows, and a root path already
// in the list (for example one equal to home) is not added twice.
QStringList backupFolders() {
    QStringList folders{QDir::homePath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !volume.isReadOnly() &&
            !folders.contains(volume.rootPath()))
            folders << volume.rootPath();
    return folders;
}

BackupDialog::BackupDialog(const BackupDialogLayout& layout, const QString& exerciseName,
                           Interaction& ui, QWidget* parent)
    : QDialog(parent)
    , m_ui(ui)
    , m_folder(new QComboBox(this))
    , m_body(new QVBoxLayout)
    , m_start(new QPushButton)
    , m_exit(new QPushButton)
    , m_controls(new RunControls(ui, m_start, m_exit, RunControls::Bar::Own, this)) {
    setObjectName(layout.objectName);
    setWindowTitle(layout.caption);
    auto* heading = new QLabel(layout.heading, this);
    heading->setStyleSheet(QStringLiteral("color: #c00000; font-size: 24pt; font-weight: bold;"));
    auto* folderLabel = new QLabel(layout.folderLabel, this);
    folderLabel->setBuddy(m_folder);
    m_folder->setObjectName(QStringLiteral("cboDestino"));
    // The list is editable, so a folder not in backupFolders() can be typed in.
    m_folder->setEditable(true);
    m_folder->addItems(backupFolders());
    auto* name = new QLabel(exerciseName, this);
    name->setObjectName(QStringLiteral("lblNombre"));
    m_start->setObjectName(QStringLiteral("cmdComenzar"));
    m_start->setIcon(icon(QStringLiteral("accept")));
    m_start->setToolTip(QStringLiteral("Comenzar con el backup"));
    m_exit->setObjectName(QStringLiteral("cmdSalir"));
    m_exit->setIcon(icon(QStringLiteral("leave")));
    m_exit->setToolTip(QStringLiteral("Salir"));

    auto* nameLine = new QHBoxLayout;
    nameLine->addWidget(new QLabel(QStringLiteral("Nombre del archivo:"), this));
    nameLine->addWidget(name, 1);
    auto* layoutBox = new QVBoxLayout(this);
    layoutBox->addWidget(heading);
    layoutBox->addWidget(folderLabel);
    layoutBox->addWidget(m_folder);
    layoutBox->addLayout(nameLine);
    // m_body sits between the name line and the controls, which is where body() lets a subclass
    // add fields.
    layoutBox->addLayout(m_body);
    layoutBox->addWidget(m_controls);

    // The start button does not call run() directly; it goes through m_controls->run, which
    // handles the buttons and the bar around it.
    connect(m_start, &QPushButton::clicked, this, [this] { m_controls->run([this] { run(); }); });
    // The exit button goes through reject as well, so clicking it during a run interrupts instead
    // of closing.
    connect(m_exit, &QPushButton::clicked, this, &BackupDialog::reject);
}

QString BackupDialog::folder() const {
    // Surrounding spaces are removed from the typed or picked folder.
    return m_folder->currentText().trimmed();
}

void BackupDialog::setFolder(const QString& folder) {
    m_folder->setCurrentText(folder);
}

void BackupDialog::reject() {
    // While a run is active, reject interrupts it and the dialog stays open; a later reject closes
    // it.
    if (m_controls->running()) {
        m_controls->interrupt();
        return;
    }
    QDialog::reject();
}

} // namespace zorv::ui
