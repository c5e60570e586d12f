// The main window's menus and toolbar as data. Each row gives a caption and the command it
// runs; the main window builds its bar from these rows and opens windows by command name.
#pragma once

#include <QString>

#include <vector>

namespace zorv::ui {

// How the window behind a command shows.
enum class OpenMode {
    Child,    // inside the main window
    Modal,    // blocking, on top of the main window
    Separate, // a window of its own, not blocking
};

// What must pass before a command's window opens.
enum class Guard {
    None,
    RegionalFormats,          // the regional-format check, with its warning
    RegionalFormatsAndPeriod, // that check, then the exercise period check
};

struct MenuRow {
    enum class Kind { Menu, Item, Separator };
    Kind kind = Kind::Item;
    int level = 0;   // 0: a menu of the bar; 1: in a menu; 2: in a submenu
    QString caption; // as the user sees it, with its "&" mnemonic
    QString command; // the command or window name; empty for menus and separators
    OpenMode mode = OpenMode::Separate;
    Guard guard = Guard::None;
    bool hidden = false; // created invisible; never offered
};

struct ToolRow {
    QString key; // the button's name
    QString tooltip;
    QString icon;    // resource name under ":/resources/icons/"
    QString command; // the menu command it stands for; empty for a separator
};

// Commands the main window carries out itself; every other command opens a window
// registered under its name.
namespace command {
inline const QString changeExercise = QStringLiteral("changeExercise");
inline const QString backupExercise = QStringLiteral("backupExercise");
inline const QString restoreExercise = QStringLiteral("restoreExercise");
inline const QString quit = QStringLiteral("quit");
inline const QString closeMainWindow = QStringLiteral("closeMainWindow");
inline const QString about = QStringLiteral("about");
inline const QString demoCompany = QStringLiteral("demoCompany");
inline const QString chartOfAccounts = QStringLiteral("chartOfAccounts");
inline const QString entryEditor = QStringLiteral("entryEditor");
inline const QString options = QStringLiteral("options");
} // namespace command

// The menus, top to bottom, in the order they appear.
const std::vector<MenuRow>& mainMenuTable();
// The toolbar, left to right.
const std::vector<ToolRow>& mainToolTable();

} // namespace zorv::ui
