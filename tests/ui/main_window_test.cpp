// The main window: menus and toolbar as the user finds them, windows opening where their
// rows say, the guards before the entry windows, the status strip and the change of exercise.
#include "core/common/scripted_interaction.h"
#include "core/common/user_settings.h"
#include "core/exercise/exercise_context.h"
#include "core/exercise/startup_sequence.h"
#include "support/temp_dir.h"
#include "ui/backup/backup_dialog.h"
#include "ui/shell/about_window.h"
#include "ui/shell/background_area.h"
#include "ui/shell/main_window.h"
#include "ui/shell/status_strip.h"
#include "ui/ui_fixtures.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace zorv::ui {
namespace {

using Kind = ScriptedInteraction::Kind;

// One action as a line of text: "*" enabled, "(...)" hidden, "-" a separator, a submenu
// followed by its items in brackets.
QString describe(const QAction* action);

// Joins the description of each action in the menu with ", "; a submenu recurses through describe,
// so nesting appears as brackets inside brackets.
QString describeMenu(const QMenu* menu) {
    QStringList items;
    for (const QAction* action : menu->actions())
        items << describe(action);
    return items.join(QStringLiteral(", "));
}

// The rules are applied in order. A submenu gets its bracketed items and never a star. Only
// enabled leaf items get "*". A hidden action is then wrapped in parentheses, so a hidden disabled
// item X reads "(X)" and a hidden separator reads "(-)".
QString describe(const QAction* action) {
    QString text = action->isSeparator() ? QStringLiteral("-") : action->text();
    if (action->menu())
        text += QStringLiteral(" > [") + describeMenu(action->menu()) + u']';
    else if (action->isEnabled() && !action->isSeparator())
        text = u'*' + text;
    return action->isVisible() ? text : u'(' + text + u')';
}

// Returns a new widget without a parent; it takes the given object name, which is what findChild
// and the objectName checks look for.
QWidget* namedWidget(const QString& name) {
    auto* widget = new QWidget;
    widget->setObjectName(name);
    return widget;
}

class MainWindowTest : public ::testing::Test {
protected:
    // The members are initialized in declaration order, so dir exists before the settings file and
    // the paths are made inside it. Selecting Ejercicio2024 here is why the status strip shows
    // that name.
    MainWindowTest()
        : settings(UserSettings::fromFile(QString::fromStdString(dir.file("settings.ini"))))
        , context(AppPaths(QString::fromStdString(dir.path().string()))) {
        context.selectExercise(QStringLiteral("Ejercicio2024"));
    }

    std::unique_ptr<MainWindow> openMainWindow() {
        // The picker callback returns pickerAnswer, where an empty optional means the user left
        // the picker. The change callback records the name, selects it in the context and always
        // reports success.
        auto window = std::make_unique<MainWindow>(ShellServices{
            context, ui, *settings, windows, [this](QWidget*) { return pickerAnswer; },
            [this](const QString& name) {
                changedTo << name;
                context.selectExercise(name);
                return true;
            }});
        window->show();
        return window;
    }

    // Registers a plain window under `command`, named after it.
    void registerWindow(const QString& command) {
        // The factory copies the command, ignores the parent it is given and returns a widget
        // named after the command.
        windows.add(command, [command](QWidget*) { return namedWidget(command); });
    }

    test::TempDir dir;
    std::unique_ptr<UserSettings> settings;
    ExerciseContext context;
    ScriptedInteraction ui;
    WindowRegistry windows;
    std::optional<QString> pickerAnswer;
    QStringList changedTo;
};

// No windows are registered here, so the only enabled items are the ones that need no registered
// window: the company, backup and exit items under Archivo and both Ayuda items.
TEST_F(MainWindowTest, MenusShowEveryItemOfTheTableWithOnlyTheBuiltWindowsEnabled) {
    auto window = openMainWindow();
    const QList<QAction*> menus = window->menuBar()->actions();
    ASSERT_EQ(menus.size(), 6);

    const QStringList expected = {
        QStringLiteral("&Archivo > [Plan de Cuentas, Tipos de Asiento, Indices de Inflacion, "
                       "Monedas > [Carga de Monedas, Carga de Cotizaciones], "
                       "Estado de Resultados > [Diseñar Estado de Resultados, "
                       "Importar diseño de otro ejercicio...], -, *Cambiar Empresa..., *Backup..., "
                       "*Recuperar Backup..., -, *Salir]"),
        QStringLiteral("Asientos > [Ingresar / Modificar, Generar / Eliminar Asientos Agrupadores, "
                       "Modelos Prediseñados]"),
        QStringLiteral(
            "Informes > [Plan de Cuentas, Mayor, Balance, Balance Ajustado por Inflacion, "
            "Balance Convertido a otra moneda, Sumas y saldos, Diario, "
            "Cotizaciones de Monedas, Estado de &Resultados, Asientos Agrupados, "
            "Control de Balanceo de Asientos]"),
        QStringLiteral(
            "Herramientas > [Opciones, (Seleccionar Empresa/Sucursal), (-), "
            "(Generación Automática de Asientos > [(Generar Asientos), "
            "(Historial de Generaciones)]), -, Asiento de Cierre de Ejercicio, "
            "Asiento de Apertura de Ejercicio, Cierre y apertura de ejercicio..., "
            "(Renumeración de Asientos), -, "
            "Eliminar Asientos, Reenumerar Cuentas, -, Mini Access, Cuenta de Correo...]"),
        // Filled with the open windows as it opens.
        QStringLiteral("&Ventana > []"),
        QStringLiteral("Ayuda > [*Acerda de..., *Crear empresa de demostración]"),
    };
    // The texts are compared as std::string so that a failure prints the whole line, not an opaque
    // QString.
    for (int i = 0; i < menus.size(); ++i) {
        EXPECT_EQ(describe(menus[i]).toStdString(), expected[i].toStdString());
    }
}

// Only leaf actions are counted: visible ones, separators and submenus are skipped. That leaves
// the four parenthesized leaves under Herramientas, and each must also be disabled.
TEST_F(MainWindowTest, HiddenItemsAreDisabledToo) {
    auto window = openMainWindow();
    int hidden = 0;
    for (QAction* action : window->findChildren<QAction*>()) {
        if (action->isVisible() || action->isSeparator() || action->menu()) continue;
        ++hidden;
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    }
    EXPECT_EQ(hidden, 4);
}

// Only chartOfAccounts is registered, so PlanCuentas is the only window button enabled;
// ChangeEmpresa and Exit need no registered window.
TEST_F(MainWindowTest, ToolbarHasItsKeysTooltipsAndSeparatorsInOrder) {
    registerWindow(QStringLiteral("chartOfAccounts"));
    auto window = openMainWindow();
    QStringList buttons;
    for (const QAction* action : window->toolBar()->actions()) {
        QString text = action->isSeparator() ? QStringLiteral("-")
                                             : action->objectName() + u'|' + action->toolTip();
        if (action->isEnabled() && !action->isSeparator()) text = u'*' + text;
        buttons << text;
    }
    EXPECT_EQ(buttons.join(QStringLiteral(", ")).toStdString(),
              "*PlanCuentas|Plan de Cuentas, Asientos|Asientos, Options|Options, -, "
              "*ChangeEmpresa|Cambiar Empresa, -, *Exit|Salir");

    // Triggering the toolbar action must open the registered window as the single sub-window of
    // the work area.
    window->toolBar()->findChild<QAction*>(QStringLiteral("PlanCuentas"))->trigger();
    ASSERT_EQ(window->workArea()->subWindowList().size(), 1);
    EXPECT_EQ(window->workArea()->subWindowList()[0]->widget()->objectName(),
              QStringLiteral("chartOfAccounts"));
}

// insideMainWindow means the window opens as a sub-window of the work area; otherwise it is a
// separate top-level window. modal tells whether that window blocks the main window.
struct OpenCase {
    const char* name;
    QString command;
    bool insideMainWindow;
    bool modal;
};

void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.name;
}

// Combines the fixture's setup with a parameter, so each OpenCase runs against a new main window.
class MainWindowOpens : public MainWindowTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(MainWindowOpens, RegisteredWindowOpensWhereItsRowSaysAndClosesWithTheMainWindow) {
    const OpenCase& c = GetParam();
    registerWindow(c.command);
    auto window = openMainWindow();
    QAction* item = window->menuAction(c.command);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());

    item->trigger();

    // The widget is found by the command name that namedWidget gave it.
    auto* opened = window->findChild<QWidget*>(c.command);
    ASSERT_NE(opened, nullptr);
    // The guarded pointer becomes null if the window is deleted, so the check after closing holds
    // whether the window was deleted or only hidden.
    QPointer<QWidget> guard(opened);
    EXPECT_TRUE(opened->isVisible());
    // An embedded window is exactly one MDI sub-window and is not a top-level window; a separate
    // one adds no sub-window.
    EXPECT_EQ(window->workArea()->subWindowList().size(), c.insideMainWindow ? 1 : 0);
    EXPECT_EQ(opened->isWindow(), !c.insideMainWindow);
    EXPECT_EQ(opened->isModal(), c.modal);

    EXPECT_TRUE(window->close());
    // Runs pending deleteLater calls so that deletions caused by closing have happened before the
    // checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
    EXPECT_TRUE(window->workArea()->subWindowList().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowOpens,
    ::testing::Values(
        OpenCase{"Ledger", QStringLiteral("ledger"), true, false},
        OpenCase{"GroupedLedger", QStringLiteral("groupedEntriesLedger"), true, false},
        OpenCase{"InflationIndices", QStringLiteral("inflationIndices"), false, false},
        OpenCase{"Options", QStringLiteral("options"), false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// opened names the only window that may exist afterwards, and messageStart the beginning of the
// only message; an empty value in either means none is expected.
struct GuardCase {
    const char* name;
    QString command;
    QString firstDate, lastDate;
    QString decimalSign;
    QString opened; // the window that opens, if any
    QString messageStart;
};

void PrintTo(const GuardCase& c, std::ostream* os) {
    *os << c.name;
}

class MainWindowGuards : public MainWindowTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(MainWindowGuards, EntryWindowsOpenOnlyWithRightFormatsAndPeriod) {
    const GuardCase& c = GetParam();
    // All three windows are registered so that any of them could open; the loop below then checks
    // that only the expected one did.
    for (const char* command : {"entryEditor", "groupingEntries", "options"})
        registerWindow(QString::fromLatin1(command));
    // The date format is fixed and the third setting is "."; the cases whose decimal sign is also
    // "." are the ones refused with the number-format message.
    settings->setRegionalFormats(QStringLiteral("dd/MM/yyyy"), c.decimalSign, QStringLiteral("."));
    context.setPeriod(c.firstDate, c.lastDate);
    auto window = openMainWindow();

    window->menuAction(c.command)->trigger();

    for (const char* command : {"entryEditor", "groupingEntries", "options"}) {
        const QString name = QString::fromLatin1(command);
        // Exactly one window, the expected one, may exist after the trigger; a refusal leaves all
        // three absent.
        EXPECT_EQ(window->findChild<QWidget*>(name) != nullptr, name == c.opened) << command;
    }
    const auto shown = ui.eventsOf(Kind::Message);
    // Either no message or exactly one; only its beginning is checked, since the rest of the text
    // is not fixed by the cases.
    ASSERT_EQ(shown.size(), c.messageStart.isEmpty() ? 0u : 1u);
    if (!shown.empty()) {
        EXPECT_TRUE(shown[0].text.startsWith(c.messageStart)) << shown[0].text.toStdString();
    }
}

// A whole calendar year in dd/MM/yyyy. Swapping the two dates gives the reversed-period case.
const QString kFirst = QStringLiteral("01/01/2024");
const QString kLast = QStringLiteral("31/12/2024");
const QString kComma = QStringLiteral(",");
const QString kPoint = QStringLiteral(".");

// The period is checked only for the entry editor: an empty or reversed period opens the options
// window instead, with a message. Grouping opens even with both dates empty, while a "." decimal
// sign refuses both windows.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowGuards,
    ::testing::Values(
        GuardCase{"EditorOpens",
                  QStringLiteral("entryEditor"),
                  kFirst,
                  kLast,
                  kComma,
                  QStringLiteral("entryEditor"),
                  {}},
        GuardCase{"EmptyPeriodSendsToOptions",
                  QStringLiteral("entryEditor"),
                  {},
                  kLast,
                  kComma,
                  QStringLiteral("options"),
                  QStringLiteral("Las fechas definidas para este ejercicio son incorrectas")},
        GuardCase{"ReversedPeriodSendsToOptions", QStringLiteral("entryEditor"), kLast, kFirst,
                  kComma, QStringLiteral("options"),
                  QStringLiteral("Las fecha de finalización del ejercicio es anterior")},
        GuardCase{"EditorRefusedByNumberFormat",
                  QStringLiteral("entryEditor"),
                  kFirst,
                  kLast,
                  kPoint,
                  {},
                  QStringLiteral("El formato de los números")},
        GuardCase{"GroupingIgnoresThePeriod",
                  QStringLiteral("groupingEntries"),
                  {},
                  {},
                  kComma,
                  QStringLiteral("groupingEntries"),
                  {}},
        GuardCase{"GroupingRefusedByNumberFormat",
                  QStringLiteral("groupingEntries"),
                  kFirst,
                  kLast,
                  kPoint,
                  {},
                  QStringLiteral("El formato de los números")}),
    [](const auto& info) { return std::string(info.param.name); });

// The fixture only selects an exercise and never opens its database, so panel 3 reports that no
// database is open; only the start of the version panel is checked.
TEST_F(MainWindowTest, StartsWithTitleAndStatusPanels) {
    auto window = openMainWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zorv Contabilidad"));
    EXPECT_EQ(window->statusStrip()->panel(1)->text(), QStringLiteral("Zorv"));
    EXPECT_EQ(window->statusStrip()->panel(2)->text(), QStringLiteral("Ejercicio2024"));
    EXPECT_EQ(window->statusStrip()->panel(3)->text(), QStringLiteral("Base de datos sin abrir"));
    EXPECT_TRUE(window->statusStrip()->panel(5)->text().startsWith(QStringLiteral("Versión ")));
    EXPECT_TRUE(window->statusStrip()->progressBar()->isHidden());
}

// Copies the template database into Archivos under the program folder and lets the startup
// sequence find and open it. endProgram false means startup continued with the exercise open.
TEST_F(MainWindowTest, StatusShowsHowTheOpenExerciseIsStored) {
    const QString programDirectory = QString::fromStdString(dir.path().string());
    QDir(programDirectory).mkpath(QStringLiteral("Archivos"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZORV_TEMPLATE_PATH),
                            programDirectory + QStringLiteral("/Archivos/Ejercicio2025.mdb")));
    StartupSequence startup(context, ui, {test::databasePassword()});
    startup.locateDataDirectory();
    ASSERT_FALSE(startup.openAtStart(QStringLiteral("Ejercicio2025")).endProgram);
    ASSERT_NE(context.exercise(), nullptr);

    auto window = openMainWindow();

    EXPECT_EQ(window->statusStrip()->panel(2)->text(), QStringLiteral("Ejercicio2025"));
    // The full journal mode starts with "Disco local: ". The status panel shows only the part
    // before the colon, while the about window shows the whole text after "Base de datos: ".
    const QString mode = QString::fromStdString(context.exercise()->journalMode());
    ASSERT_TRUE(mode.startsWith(QStringLiteral("Disco local: "))) << mode.toStdString();
    EXPECT_EQ(window->statusStrip()->panel(3)->text(), QStringLiteral("Disco local"))
        << "the journal mode is for Acerca de";
    QString shown;
    // The driver runs when the about window opens: it reads the storage label, then presses Return
    // so the modal window closes and trigger returns.
    test::WhenDialogOpens<AboutWindow> driver([&shown](AboutWindow* about) {
        shown = about->findChild<QLabel*>(QStringLiteral("lblStorage"))->text();
        QTest::keyClick(about, Qt::Key_Return);
    });
    window->menuAction(QStringLiteral("about"))->trigger();
    EXPECT_EQ(shown, QStringLiteral("Base de datos: ") + mode);
}

// The toolbar's ChangeEmpresa goes through the picker, which returns Ejercicio2025. The change
// callback runs once, the status strip follows the new exercise and the ledger sub-window is
// closed.
TEST_F(MainWindowTest, ChangeOfExerciseReloadsTheStatusAndClosesOpenWindows) {
    registerWindow(QStringLiteral("ledger"));
    auto window = openMainWindow();
    window->menuAction(QStringLiteral("ledger"))->trigger();
    ASSERT_EQ(window->workArea()->subWindowList().size(), 1);
    pickerAnswer = QStringLiteral("Ejercicio2025");

    window->toolBar()->findChild<QAction*>(QStringLiteral("ChangeEmpresa"))->trigger();

    EXPECT_EQ(changedTo, QStringList{QStringLiteral("Ejercicio2025")});
    EXPECT_EQ(window->statusStrip()->panel(2)->text(), QStringLiteral("Ejercicio2025"));
    EXPECT_TRUE(window->workArea()->subWindowList().isEmpty());
}

// When the picker is left without a choice, the change callback is never called, the status keeps
// Ejercicio2024 and the open ledger stays.
TEST_F(MainWindowTest, LeavingThePickerKeepsTheOpenExerciseAndItsWindows) {
    registerWindow(QStringLiteral("ledger"));
    auto window = openMainWindow();
    window->menuAction(QStringLiteral("ledger"))->trigger();
    pickerAnswer.reset();

    window->menuAction(QStringLiteral("changeExercise"))->trigger();

    EXPECT_TRUE(changedTo.isEmpty());
    EXPECT_EQ(window->statusStrip()->panel(2)->text(), QStringLiteral("Ejercicio2024"));
    EXPECT_EQ(window->workArea()->subWindowList().size(), 1);
}

// "Backup..." and "Recuperar Backup..." open the manager's windows for the open exercise.
TEST_F(MainWindowTest, BackupAndRestoreItemsOpenTheirWindowsForTheOpenExercise) {
    auto window = openMainWindow();
    // Each command is paired with the object name of the dialog it must open; both dialogs are the
    // same BackupDialog class.
    const std::pair<const char*, const char*> cases[] = {{"backupExercise", "frmBackUp"},
                                                         {"restoreExercise", "frmRestore"}};
    for (const auto& [command, windowName] : cases) {
        SCOPED_TRACE(command);
        QString opened, exercise;
        // Reads the dialog's name and the exercise label, then presses Escape so the modal dialog
        // closes and the loop can trigger the next command.
        test::WhenDialogOpens<BackupDialog> driver([&](BackupDialog* dialog) {
            opened = dialog->objectName();
            exercise = dialog->findChild<QLabel*>(QStringLiteral("lblNombre"))->text();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        window->menuAction(QString::fromLatin1(command))->trigger();
        EXPECT_EQ(opened, QString::fromLatin1(windowName));
        EXPECT_EQ(exercise, QStringLiteral("Ejercicio2024"));
    }
    // Neither item may show a message; they only open their dialogs.
    EXPECT_TRUE(ui.eventsOf(Kind::Message).empty());
}

// The toolbar's Exit action must hide the main window.
TEST_F(MainWindowTest, ExitButtonClosesTheMainWindow) {
    auto window = openMainWindow();
    window->toolBar()->findChild<QAction*>(QStringLiteral("Exit"))->trigger();
    EXPECT_FALSE(window->isVisible());
}

// The driver reads the title and closes the window with Return, so trigger returns and the title
// can be checked.
TEST_F(MainWindowTest, AboutItemShowsTheAboutWindow) {
    auto window = openMainWindow();
    QString title;
    test::WhenDialogOpens<AboutWindow> driver([&title](AboutWindow* about) {
        title = about->windowTitle();
        QTest::keyClick(about, Qt::Key_Return);
    });

    window->menuAction(QStringLiteral("about"))->trigger();

    EXPECT_EQ(title, QStringLiteral("Acerca de Zorv Contabilidad"));
}

} // namespace
} // namespace zorv::ui
