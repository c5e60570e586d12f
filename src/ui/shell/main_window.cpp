// The main window: building it from its tables, running its commands, closing it.
#include "ui/shell/main_window.h"

#include "core/demo/demo_company.h"
#include "core/exercise/exercise_services.h"
#include "core/exercise/regional_check.h"
#include "ui/shell/about_window.h"
#include "ui/shell/background_area.h"
#include "ui/shell/icons.h"
#include "ui/shell/menu_builder.h"
#include "ui/shell/status_strip.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>

namespace zorv::ui {

namespace {

// The commands the main window carries out itself.
bool isBuiltIn(const QString& command) {
    return command == command::changeExercise || command == command::quit ||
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
    , m_toolBar(new QToolBar(QStringLiteral("Toolbar1"), this)) {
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
    resize(1024, 700);
    load();
}

MainWindow::~MainWindow() = default;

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
    else if (command == command::quit)
        QCoreApplication::exit(0); // at once: no window is asked to close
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
    QWidget* window = m_services.windows.create(row.command, this);
    if (window) showWindow(window, row.mode);
}

void MainWindow::showWindow(QWidget* window, OpenMode mode) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (mode == OpenMode::Child) {
        m_area->addSubWindow(window)->show();
        return;
    }
    window->setParent(this, window->windowFlags() | Qt::Window);
    auto* dialog = qobject_cast<QDialog*>(window);
    if (mode == OpenMode::Modal && dialog) {
        dialog->exec();
        return;
    }
    if (mode == OpenMode::Modal) window->setWindowModality(Qt::ApplicationModal);
    m_separateWindows.emplace_back(window);
    window->show();
}

void MainWindow::changeExercise() {
    const std::optional<QString> name = m_services.pickExercise(this);
    if (!name) return; // the open exercise stays
    openExercise(*name);
}

void MainWindow::openExercise(const QString& name) {
    // The windows work on the open exercise's handle, which is about to close.
    if (!closeOtherWindows()) return;
    if (!m_services.changeExercise(name)) {
        QCoreApplication::exit(1);
        return;
    }
    load();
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
    AboutWindow window(programTitle(), this);
    window.exec();
}

bool MainWindow::closeOtherWindows() {
    m_area->closeAllSubWindows();
    for (const QPointer<QWidget>& window : m_separateWindows)
        if (window) window->close();
    std::erase_if(m_separateWindows,
                  [](const QPointer<QWidget>& w) { return w.isNull() || !w->isVisible(); });
    return m_area->subWindowList().isEmpty() && m_separateWindows.empty();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closeOtherWindows())
        event->accept();
    else
        event->ignore();
}

} // namespace zorv::ui
