// MDIMain, the main window: the menus and toolbar built from their tables, the work area
// where child windows open, and the status strip. It runs the few commands of its own
// (change of exercise, quit, about) and opens every other window through the registry.
#pragma once

#include "core/common/interaction.h"
#include "core/common/user_settings.h"
#include "core/exercise/exercise_context.h"
#include "ui/backup/open_exercise.h"
#include "ui/shell/menu_table.h"
#include "ui/shell/open_windows.h"
#include "ui/shell/window_registry.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <optional>

class QMenu;
class QToolBar;

namespace zorv::ui {

class BackgroundArea;
class StatusStrip;

// What the main window works with; everything outlives it.
struct ShellServices {
    ExerciseContext& context;
    Interaction& ui;
    const UserSettings& settings;
    const WindowRegistry& windows;
    // Shows the exercise picker modally: the chosen exercise's name, or nothing.
    std::function<std::optional<QString>(QWidget* parent)> pickExercise;
    // Opens exercise `name` in place of the open one; false when the program must end
    // (the user has been told why).
    std::function<bool(const QString& name)> changeExercise;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static QString programTitle(); // "Zorv Contabilidad"

    explicit MainWindow(ShellServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The main window load: title, toolbar rebuilt, status bar for the open exercise.
    void load();
    // Runs the command of a menu row, as choosing the item does. A window already open
    // for the command is brought to the front instead of opening another.
    void runCommand(const MenuRow& row);

    // The menu item of `command`, or null (hidden items have none).
    QAction* menuAction(const QString& command) const;
    QToolBar* toolBar() const { return m_toolBar; }
    StatusStrip* statusStrip() const { return m_status; }
    BackgroundArea* workArea() const { return m_area; }
    OpenWindows& openWindows() const { return *m_open; }
    // The "Ventana" menu: the open windows, filled each time it opens.
    QMenu* windowMenu() const { return m_windowMenu; }
    // The open exercise for the exercise manager: closing it closes its windows first.
    OpenExercise currentExercise();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool isAvailable(const QString& command) const;
    bool runBuiltIn(const QString& command);
    bool passes(Guard guard);
    void openWindow(const MenuRow& row);
    void addWindowMenu();
    void rebuildToolBar();
    void changeExercise();
    void backupExercise();
    void restoreExercise();
    // Closes the windows and opens exercise `name` in place of the open one.
    void openExercise(const QString& name);
    // "Ayuda › Crear empresa de demostración", then the offer to open it.
    void createDemoCompany();
    void about();
    void quit();

    ShellServices m_services;
    BackgroundArea* m_area;
    StatusStrip* m_status;
    QToolBar* m_toolBar;
    std::map<QString, QAction*> m_menuActions;
    OpenWindows* m_open;
    QMenu* m_windowMenu = nullptr;
};

} // namespace zorv::ui
