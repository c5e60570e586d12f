// The exercise-database window: gathers the user's choices and hands them to the manager
// service, which does the file work and says what went wrong.
#include "ui/manager/exercise_manager_window.h"

#include "core/model_chart/model_chart.h"
#include "ui/backup/backup_window.h"
#include "ui/backup/restore_window.h"
#include "ui/manager/exercise_name_dialog.h"
#include "ui/shell/icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv::ui {

// m_open is only kept here to be passed to the restore window.
ExerciseManagerWindow::ExerciseManagerWindow(ExerciseManager& manager, Interaction& ui,
                                             QWidget* parent, const OpenExercise* open)
    : QDialog(parent)
    , m_manager(manager)
    , m_ui(ui)
    , m_open(open)
    , m_list(new QListWidget(this)) {
    setObjectName(QStringLiteral("frmBasesDeDatos"));
    setWindowTitle(QStringLiteral("Bases de Datos"));
    setWindowIcon(icon(QStringLiteral("logo")));
    // CustomizeWindowHint with only the title and close hints leaves the title bar without
    // minimize and maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    m_add = addToolButton(QStringLiteral("cmdAgregar"), QStringLiteral("&Agregar"),
                          QStringLiteral("add"));
    // The inheritance "Aceptar" is created along with the other buttons and hidden further down.
    // setInheritanceMode later shows it in place of Agregar.
    m_inheritAccept = addToolButton(QStringLiteral("cmdAceptarHerencia"), QStringLiteral("Aceptar"),
                                    QStringLiteral("accept"));
    m_remove = addToolButton(QStringLiteral("cmdEliminar"), QStringLiteral("&Eliminar"),
                             QStringLiteral("delete"));
    m_rename = addToolButton(QStringLiteral("cmdModificar"), QStringLiteral("&Modificar"),
                             QStringLiteral("modify"));
    m_repair = addToolButton(QStringLiteral("cmdReparar"), QStringLiteral("&Reparar"),
                             QStringLiteral("repair"));
    m_backup = addToolButton(QStringLiteral("cmdBackUp"), QStringLiteral("&Back-Up"),
                             QStringLiteral("backup"));
    m_restore = addToolButton(QStringLiteral("cmdRestore"), QStringLiteral("Res&tore"),
                              QStringLiteral("restore"));
    m_choose = addPictureButton(QStringLiteral("cmdIngresar"), QStringLiteral("accept"),
                                QStringLiteral("Ingresar a Zorv"));
    m_leave = addPictureButton(QStringLiteral("cmdSalir"), QStringLiteral("leave"),
                               QStringLiteral("Salir"));
    // buildLayout places the member button pointers, so it must run after every button above
    // exists.
    buildLayout();

    m_list->setObjectName(QStringLiteral("lstBases"));
    m_list->setIconSize(QSize(18, 18));
    m_list->setSpacing(1);
    m_inheritAccept->setVisible(false);
    m_choose->setDefault(true); // Enter in the list chooses

    // Outside inheritance mode a double click chooses the exercise. While inheriting it does
    // nothing, and the source is taken only by selecting it and pressing Aceptar.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (!inheriting()) choose();
    });
    connect(m_choose, &QPushButton::clicked, this, &ExerciseManagerWindow::choose);
    connect(m_leave, &QPushButton::clicked, this, &ExerciseManagerWindow::reject);
    connect(m_add, &QToolButton::clicked, this, &ExerciseManagerWindow::addExercise);
    connect(m_inheritAccept, &QToolButton::clicked, this,
            &ExerciseManagerWindow::inheritIntoNewExercise);
    connect(m_remove, &QToolButton::clicked, this, &ExerciseManagerWindow::removeExercise);
    connect(m_rename, &QToolButton::clicked, this, &ExerciseManagerWindow::renameExercise);
    connect(m_repair, &QToolButton::clicked, this, &ExerciseManagerWindow::repairExercise);
    connect(m_backup, &QToolButton::clicked, this, &ExerciseManagerWindow::backupExercise);
    connect(m_restore, &QToolButton::clicked, this, &ExerciseManagerWindow::restoreExercise);
    // The list has no earlier selection yet, so the first exercise ends up selected, if there is
    // one.
    refresh();
    m_list->setFocus();
}

// All toolbar buttons share this look: icon over text, flat until hovered, and at least 72 pixels
// wide so that short captions line up.
QToolButton* ExerciseManagerWindow::addToolButton(const QString& name, const QString& caption,
                                                  const QString& iconName) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(icon(iconName));
    button->setIconSize(QSize(28, 28));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumWidth(72);
    return button;
}

// These buttons show only an icon at a fixed size, so the tooltip is the only text they carry.
QPushButton* ExerciseManagerWindow::addPictureButton(const QString& name, const QString& iconName,
                                                     const QString& tooltip) {
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    button->setIcon(icon(iconName));
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(56, 48);
    button->setToolTip(tooltip);
    return button;
}

void ExerciseManagerWindow::buildLayout() {
    auto* tools = new QHBoxLayout;
    tools->setSpacing(2);
    // This list sets the toolbar's left-to-right order. m_inheritAccept sits next to m_add because
    // setInheritanceMode shows only one of the two at a time.
    for (QToolButton* button :
         {m_add, m_inheritAccept, m_remove, m_rename, m_repair, m_backup, m_restore})
        tools->addWidget(button);
    tools->addStretch();

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* windowButtons = new QHBoxLayout;
    windowButtons->addStretch();
    windowButtons->addWidget(m_choose);
    windowButtons->addWidget(m_leave);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 12);
    layout->addLayout(tools);
    layout->addWidget(line);
    // The stretch factor of 1 gives the list all extra height when the window grows.
    layout->addWidget(m_list, 1);
    layout->addLayout(windowButtons);
    resize(560, 400);
}

// The name to reselect is read before clear(), which destroys the current item. MatchFixedString
// ignores case, so "empresa" finds "EMPRESA". Example: "B" is selected, no keep is given, and the
// manager no longer lists "B". Then nothing matches and row 0 is selected. An empty list leaves
// nothing selected.
void ExerciseManagerWindow::refresh(const QString& keep) {
    QString wanted = keep;
    if (wanted.isEmpty() && m_list->currentItem()) wanted = m_list->currentItem()->text();
    m_list->clear();
    const QIcon entryIcon = icon(QStringLiteral("database"));
    for (const QString& name : m_manager.list())
        new QListWidgetItem(entryIcon, name, m_list);
    const auto found = m_list->findItems(wanted, Qt::MatchFixedString);
    if (!found.isEmpty())
        m_list->setCurrentItem(found.front());
    else if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

// It reads selectedItems, not currentItem, so an entry that is current but not selected counts as
// none. The text is trimmed before any manager call sees it.
std::optional<QString> ExerciseManagerWindow::selectedEntry() {
    const auto selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        m_ui.message(ExerciseManager::chooseRequiredText(), Icon::Information);
        return std::nullopt;
    }
    return selected.front()->text().trimmed();
}

// Both results are stored before accept, so pickExercise can read them once exec returns.
void ExerciseManagerWindow::choose() {
    const auto entry = selectedEntry();
    if (!entry) return;
    m_selectedDatabase = m_manager.databasePath(*entry);
    m_exerciseName = *entry;
    accept();
}

void ExerciseManagerWindow::keyPressEvent(QKeyEvent* event) {
    // While inheriting, Enter presses "Aceptar" (a tool button cannot be the default).
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && inheriting()) {
        inheritIntoNewExercise();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Clearing both results means every way of rejecting reports no choice: Salir, Esc or the close
// button.
void ExerciseManagerWindow::reject() {
    m_selectedDatabase.clear();
    m_exerciseName.clear();
    QDialog::reject();
}

void ExerciseManagerWindow::addExercise() {
    // A template problem stops the add before any name is asked for.
    if (const auto problem = m_manager.templateProblem()) {
        m_ui.message(*problem, Icon::Information);
        return;
    }
    ExerciseNameDialog dialog(ExerciseNameDialog::Purpose::Add, {}, m_ui, this);
    // Inheritance is offered only when at least one exercise exists to serve as the source.
    dialog.offerInheritance(m_list->count() > 0);
    if (dialog.exec() != QDialog::Accepted) return;
    const QString name = dialog.name().trimmed();
    // Inheritance mode is entered before the add is tried. If the add then fails, the line below
    // leaves the mode again, which also clears m_newExercise.
    if (dialog.inheritRequested()) {
        m_ui.message(ExerciseManager::inheritInstructionText(), Icon::Warning);
        m_newExercise = name;
        setInheritanceMode(true);
    }
    const ManagerOutcome outcome = m_manager.add(name);
    // After a successful add this selects the new exercise. If the name is not in the list,
    // refresh falls back to row 0.
    refresh(name);
    // Without the new exercise there is nothing to inherit into.
    if (outcome != ManagerOutcome::Done) setInheritanceMode(false);
    // The model chart is offered only for an exercise that was added and will not inherit.
    if (outcome == ManagerOutcome::Done && !dialog.inheritRequested()) offerModelChart(name);
}

// An exercise added without inheriting starts from the model chart or from an empty one.
void ExerciseManagerWindow::offerModelChart(const QString& name) {
    // The chart is loaded only on Yes. A load problem becomes a warning, and the exercise is left
    // with the empty chart.
    if (m_ui.ask(modelChartQuestion(), Buttons::YesNo, Icon::Question) != Answer::Yes) return;
    if (const auto problem =
            loadModelChartInto(m_manager.databasePath(name), m_manager.password(), m_ui))
        m_ui.message(QStringLiteral("El ejercicio %1 quedó con el plan de cuentas vacío: %2")
                         .arg(name, *problem),
                     Icon::Warning);
}

// The selected entry is the source and m_newExercise the target. Both are passed to the manager as
// they are, and the manager decides whether the copy is allowed.
void ExerciseManagerWindow::inheritIntoNewExercise() {
    const auto source = selectedEntry();
    if (!source) return;
    const ManagerOutcome outcome = m_manager.inherit(*source, m_newExercise);
    // With no keep given, refresh reselects the source that was selected.
    refresh();
    // A refused or failed copy lets the user pick another source, unless the new exercise
    // is gone (its cleaning failed and it was deleted).
    const bool newExerciseLeft = !m_list->findItems(m_newExercise, Qt::MatchFixedString).isEmpty();
    // The list is searched again so that a deleted target ends inheritance mode even when the copy
    // failed.
    if (outcome == ManagerOutcome::Done || !newExerciseLeft) setInheritanceMode(false);
}

// The outcome is ignored. The list is read again either way, so what the manager leaves decides
// what shows.
void ExerciseManagerWindow::removeExercise() {
    const auto entry = selectedEntry();
    if (!entry) return;
    m_manager.remove(*entry);
    refresh();
}

void ExerciseManagerWindow::renameExercise() {
    const auto entry = selectedEntry();
    if (!entry) return;
    ExerciseNameDialog dialog(ExerciseNameDialog::Purpose::Rename, *entry, m_ui, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The manager gets the name untrimmed, but the list looks for the trimmed one. Example: "
    // Nueva " is passed to rename, and "Nueva" is then reselected.
    const bool renamed = m_manager.rename(*entry, dialog.name()) == ManagerOutcome::Done;
    refresh(renamed ? dialog.name().trimmed() : *entry);
}

void ExerciseManagerWindow::repairExercise() {
    const auto entry = selectedEntry();
    if (!entry) return;
    // The outcome is ignored. The repaired entry is selected again afterwards.
    m_manager.repair(*entry);
    refresh(*entry);
}

void ExerciseManagerWindow::backupExercise() {
    const auto entry = selectedEntry();
    if (!entry) return;
    // The backup window runs modally, and the list is not read again afterwards.
    BackupWindow window({*entry, m_manager.databasePath(*entry), m_manager.password(), {}, false},
                        m_ui, this);
    window.exec();
}

// After a restore the list is read again (a restore may make an exercise that was missing)
// and the book check of the restored exercise is shown by the restore window.
void ExerciseManagerWindow::restoreExercise() {
    const auto entry = selectedEntry();
    if (!entry) return;
    RestoreWindow window({*entry, m_manager.databasePath(*entry), m_manager.password(), {}, {}},
                         m_open, m_ui, this);
    window.exec();
    // The restored name is selected again if it is listed, otherwise the first row.
    refresh(*entry);
}

// While inheriting, the user can only pick the source and press "Aceptar".
void ExerciseManagerWindow::setInheritanceMode(bool on) {
    // m_newExercise is cleared only when leaving the mode, because inheriting() reads it. To turn
    // the mode on, the caller must set m_newExercise first.
    if (!on) m_newExercise.clear();
    m_add->setVisible(!on);
    m_inheritAccept->setVisible(on);
    for (QWidget* button : {m_remove, m_rename, m_repair, m_backup, m_restore})
        button->setEnabled(!on);
    m_choose->setEnabled(!on);
    m_leave->setEnabled(!on);
    // While inheriting, m_choose stops being the default, so Enter does not choose. keyPressEvent
    // sends Enter to the inheritance instead.
    m_choose->setDefault(!on);
}

// dialogResult is written whether or not the user chose. After a reject it is empty, because
// reject cleared the selected database.
std::optional<QString> pickExercise(ExerciseManager& manager, Interaction& ui, PickerTexts& texts,
                                    QWidget* parent, const OpenExercise* open) {
    ExerciseManagerWindow window(manager, ui, parent, open);
    const bool chosen = window.exec() == QDialog::Accepted;
    texts.dialogResult = window.selectedDatabase();
    if (!chosen) return std::nullopt;
    return window.exerciseName();
}

} // namespace zorv::ui
