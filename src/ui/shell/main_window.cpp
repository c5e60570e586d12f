// The main window: building it from its tables, running its commands, closing it.
#include "ui/shell/main_window.h"

#include "core/demo/demo_company.h"
#include "core/exercise/exercise_services.h"
#include "core/exercise/regional_check.h"
#include "ui/backup/backup_window.h"
#include "ui/backup/restore_window.h"
#include "ui/shell/about_window.h"
#include "ui/shell/background_area.h"
#include "ui/shell/icons.h"
#include "ui/shell/menu_builder.h"
#include "ui/shell/status_strip.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace zorv::ui {

namespace {

// The commands the main window carries out itself.
bool isBuiltIn(const QString& command) {
    return command == command::changeExercise || command == command::backupExercise ||
           command == command::restoreExercise || command == command::quit ||
           command == command::closeMainWindow || command == command::about ||
           command == command::demoCompany;
}

QString storageModeOf(const ExerciseContext& context) {
    const auto services = ExerciseServices::of(context);
    return services ? services->storageMode() : QStringLiteral("Base de datos sin abrir");
}

} // namespace

QString MainWindow::programTitle() {
    return QStringLiteral("Zorv Contabilidad");
}

MainWindow::MainWindow(ShellServices services, QWidget* parent)
    : QMainWindow(parent)
    , m_services(std::move(services))
    , m_area(new BackgroundArea(programTitle(), this))
    , m_status(new StatusStrip(this))
    , m_toolBar(new QToolBar(QStringLiteral("Toolbar1"), this))
    , m_open(new OpenWindows(*m_area, *this)) {
    setObjectName(QStringLiteral("MDIMain"));
    setWindowIcon(icon(QStringLiteral("logo")));
    setCentralWidget(m_area);
    setStatusBar(m_status);
    m_toolBar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(28, 28));
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_menuActions = buildMenuBar(*menuBar(), mainMenuTable(),
                                 {[this](const QString& c) { return isAvailable(c); },
                                  [this](const MenuRow& row) { runCommand(row); }});
    addWindowMenu();
    resize(1024, 700);
    load();
}

MainWindow::~MainWindow() = default;

// "Ventana", before "Ayuda": it is filled with the windows open at the moment it opens.
void MainWindow::addWindowMenu() {
    m_windowMenu = new QMenu(QStringLiteral("&Ventana"), this);
    m_windowMenu->setObjectName(QStringLiteral("mnuVentana"));
    const QList<QAction*> menus = menuBar()->actions();
    menuBar()->insertMenu(menus.isEmpty() ? nullptr : menus.last(), m_windowMenu);
    connect(m_windowMenu, &QMenu::aboutToShow, this, [this] { m_open->fillMenu(*m_windowMenu); });
}

void MainWindow::load() {
    setWindowTitle(programTitle());
    rebuildToolBar();
    m_status->showExercise(m_services.context.exerciseName(), storageModeOf(m_services.context));
}

QAction* MainWindow::menuAction(const QString& command) const {
    const auto found = m_menuActions.find(command);
    return found == m_menuActions.end() ? nullptr : found->second;
}

bool MainWindow::isAvailable(const QString& command) const {
    return isBuiltIn(command) || m_services.windows.has(command);
}

void MainWindow::rebuildToolBar() {
    m_toolBar->clear();
    for (const ToolRow& row : mainToolTable()) {
        if (row.command.isEmpty()) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = m_toolBar->addAction(icon(row.icon), row.tooltip);
        action->setObjectName(row.key);
        action->setToolTip(row.tooltip);
        QAction* item = menuAction(row.command);
        action->setEnabled(item ? item->isEnabled() : isAvailable(row.command));
        connect(action, &QAction::triggered, this, [this, item, command = row.command] {
            if (item)
                item->trigger();
            else
                runBuiltIn(command);
        });
    }
}

void MainWindow::runCommand(const MenuRow& row) {
    if (runBuiltIn(row.command)) return;
    if (!passes(row.guard)) return;
    openWindow(row);
}

bool MainWindow::runBuiltIn(const QString& command) {
    if (command == command::changeExercise)
        changeExercise();
    else if (command == command::backupExercise)
        backupExercise();
    else if (command == command::restoreExercise)
        restoreExercise();
    else if (command == command::quit)
        quit();
    else if (command == command::closeMainWindow)
        close();
    else if (command == command::about)
        about();
    else if (command == command::demoCompany)
        createDemoCompany();
    else
        return false;
    return true;
}

bool MainWindow::passes(Guard guard) {
    if (guard == Guard::None) return true;
    if (!checkRegionalFormatsAndWarn(m_services.settings, QDate::currentDate(), m_services.ui))
        return false;
    if (guard == Guard::RegionalFormats) return true;
    if (checkExercisePeriod(m_services.context, m_services.ui)) return true;
    // A wrong period is put right in the Options window.
    if (QAction* options = menuAction(command::options); options && options->isEnabled())
        options->trigger();
    return false;
}

void MainWindow::openWindow(const MenuRow& row) {
    if (m_open->bringForward(row.command)) return;
    QWidget* window = m_services.windows.create(row.command, this);
    if (window) m_open->show(row.command, window, row.mode);
}

void MainWindow::changeExercise() {
    const std::optional<QString> name = m_services.pickExercise(this);
    if (!name) return; // the open exercise stays
    openExercise(*name);
}

void MainWindow::openExercise(const QString& name) {
    // The windows work on the open exercise's handle, which is about to close.
    if (!m_open->closeAll()) return;
    if (!m_services.changeExercise(name)) {
        QCoreApplication::exit(1);
        return;
    }
    load();
}

// The open exercise's backup, as the manager's Back-Up button makes the selected one's.
void MainWindow::backupExercise() {
    const QString name = m_services.context.exerciseName();
    if (name.isEmpty()) return;
    BackupWindow window({name,
                         m_services.context.exercisePath(),
                         m_services.settings.databasePassword(),
                         {},
                         false},
                        m_services.ui, this);
    window.exec();
}

// The open exercise replaced by its backup: its windows are closed and it is opened again.
void MainWindow::restoreExercise() {
    const OpenExercise open = currentExercise();
    if (open.path.isEmpty()) return;
    RestoreWindow window({m_services.context.exerciseName(),
                          open.path,
                          m_services.settings.databasePassword(),
                          {},
                          {}},
                         &open, m_services.ui, this);
    window.exec();
}

OpenExercise MainWindow::currentExercise() {
    const QString name = m_services.context.exerciseName();
    if (name.isEmpty()) return {};
    return {m_services.context.exercisePath(),
            [this] {
                if (!m_open->closeAll()) return false;
                m_services.context.setExercise(nullptr);
                return true;
            },
            [this, name] { openExercise(name); }};
}

void MainWindow::createDemoCompany() {
    ExerciseManager manager(
        {m_services.context.dataDirectory(), m_services.settings.databasePassword(), {}},
        m_services.ui);
    const DemoOutcome outcome = zorv::createDemoCompany(manager, m_services.ui);
    if (!outcome.problem.isEmpty()) m_services.ui.message(outcome.problem, Icon::Warning);
    if (!outcome.created) return;
    const QString question = QStringLiteral("Se creó la empresa de demostración %1 (%2 asientos). "
                                            "¿Desea abrirla ahora?")
                                 .arg(kDemoExerciseName)
                                 .arg(outcome.entries);
    if (m_services.ui.ask(question, Buttons::YesNo, Icon::Question) == Answer::Yes)
        openExercise(kDemoExerciseName);
}

void MainWindow::about() {
    const auto services = ExerciseServices::of(m_services.context);
    AboutWindow window(programTitle(), services ? services->storageMode() : QString(), this);
    window.exec();
}

// "Salir" ends the program once the open windows are closed: a window with unsaved work
// asks first, and one that is kept open keeps the program running.
void MainWindow::quit() {
    if (m_open->closeAll()) QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_open->closeAll())
        event->accept();
    else
        event->ignore();
}

} // namespace zorv::ui
