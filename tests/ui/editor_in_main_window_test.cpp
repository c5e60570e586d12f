// The entry editor as the main window opens it: one editor at a time (asking again brings
// it forward, the "Ventana" menu lists it), and typed lines that are never dropped without
// a question when the editor closes, the exercise changes or the program ends.
#include "core/common/user_settings.h"
#include "core/exercise/exercise_context.h"
#include "core/printers.h"
#include "ui/journal/editor_windows.h"
#include "ui/journal_editor_fixture.h"
#include "ui/shell/background_area.h"
#include "ui/shell/main_window.h"
#include "ui/shell/menu_table.h"
#include "ui/widgets/date_field.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace zorv::test {
namespace {

// A main window over the fixture's exercise, with the real editor and a plain ledger
// window registered. The program's today lies outside 2024, so a new entry is dated
// 01/01/2024, the exercise's first day.
class EditorInMainWindowTest : public EditorTest {
public:
    void SetUp() override {
        settings->setRegionalFormats(u"dd/MM/yyyy"_s, u","_s, u"."_s);
        context.selectExercise(u"Empresa"_s);
        openInContext(dir, context);
        ui::registerEntryEditorWindows(windows, context, screen);
        windows.add(u"ledger"_s, [](QWidget*) {
            auto* ledger = new QWidget;
            ledger->setObjectName(u"ledger"_s);
            ledger->setWindowTitle(u"Mayor"_s);
            return ledger;
        });
        main = std::make_unique<ui::MainWindow>(ui::ShellServices{
            context, screen, *settings, windows, [this](QWidget*) { return pickerAnswer; },
            [this](const QString& name) {
                changedTo << name;
                return true;
            }});
        showActive(*main);
        editorFrame = openFromMenu(ui::command::entryEditor);
        ASSERT_NE(editorFrame, nullptr);
        window.reset(qobject_cast<ui::EntryEditorWindow*>(editorFrame->widget()));
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(focus(), window->numberField()) << "a new entry starts at its number";
    }
    // The main window owns the editor.
    void TearDown() override { (void)window.release(); }

    QMdiSubWindow* openFromMenu(const QString& command) {
        main->menuAction(command)->trigger();
        return main->workArea()->activeSubWindow();
    }
    // Entry 2 dated 01/01/2024 with 100 in DEBE on 1101, left unbalanced.
    void typeOneLine() {
        openEntry(u"2"_s);
        enter();
        enter();
        type(u"1101"_s);
        enter();
        enter();
        press(Qt::Key_Left);
        type(u"100"_s);
        enter();
    }
    // Then 100 in HABER on 4101: the entry balances.
    void typeBalancingLine() {
        enter();
        type(u"4101"_s);
        enter();
        enter();
        type(u"100"_s);
        enter();
    }
    // Closes the editor's frame as its close button does, answering `answer` if asked.
    void closeEditor(std::optional<Answer> answer) {
        if (answer) screen.queueAnswer(*answer);
        editorFrame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QStringList windowMenuItems() {
        emit main->windowMenu()->aboutToShow();
        QStringList items;
        for (const QAction* action : main->windowMenu()->actions())
            if (!action->isSeparator())
                items << (action->isChecked() ? u"*"_s : QString()) + action->text();
        return items;
    }

    std::unique_ptr<UserSettings> settings =
        UserSettings::fromFile(QString::fromStdString(dir.file("settings.ini")));
    ExerciseContext context{AppPaths(QString::fromStdString(dir.path().string()))};
    ui::WindowRegistry windows;
    std::optional<QString> pickerAnswer;
    QStringList changedTo;
    std::unique_ptr<ui::MainWindow> main;
    QPointer<QMdiSubWindow> editorFrame;
};

const QString kUnsavedQuestion = u"El asiento 0000002 tiene renglones sin grabar.\n\n¿Desea "
                                 u"grabarlo antes de cerrar?\nSí: lo graba.\nNo: descarta lo "
                                 u"escrito.\nCancelar: vuelve al asiento sin cerrar."_s;

TEST_F(EditorInMainWindowTest, ASecondIngresarBringsTheFirstEditorForwardWithItsLines) {
    EXPECT_EQ(window->dateField()->text(), u"01/01/2024"_s) << "today is outside the exercise";
    typeOneLine();
    QMdiSubWindow* ledger = openFromMenu(u"ledger"_s);
    ASSERT_NE(ledger, editorFrame);

    EXPECT_EQ(openFromMenu(ui::command::entryEditor), editorFrame);
    EXPECT_EQ(main->workArea()->subWindowList().size(), 2) << "no second editor";
    EXPECT_EQ(cell(0, ui::kDebitColumn), u"100,00"_s);
    EXPECT_EQ(windowMenuItems(), (QStringList{u"*&1 Ingresar / Modificar Asientos (ALTA)"_s,
                                              u"&2 Mayor"_s, u"&Cascada"_s, u"&Mosaico"_s}));

    main->windowMenu()->actions().at(1)->trigger();
    EXPECT_EQ(main->workArea()->activeSubWindow(), ledger);
    EXPECT_TRUE(questions().isEmpty());
}

struct CloseCase {
    const char* name;
    bool balanced;      // the second line typed too
    Answer answer;      // to the question on unsaved lines
    bool closes;        // the editor is gone afterwards
    const char* stored; // the entries stored afterwards
    QStringList shown;  // the messages shown
};

class EditorClosing : public EditorInMainWindowTest,
                      public testing::WithParamInterface<CloseCase> {};

TEST_P(EditorClosing, AsksBeforeTypedLinesAreDropped) {
    const CloseCase& c = GetParam();
    typeOneLine();
    if (c.balanced) typeBalancingLine();

    closeEditor(c.answer);

    EXPECT_EQ(questions(), QStringList{kUnsavedQuestion});
    EXPECT_EQ(editorFrame.isNull(), c.closes);
    EXPECT_EQ(messages(), c.shown);
    EXPECT_EQ(stored("SELECT Asiento FROM Asientos"),
              c.stored[0] ? std::vector<std::string>{c.stored} : std::vector<std::string>{});
    if (c.closes) return;
    EXPECT_EQ(cell(0, ui::kAccountColumn), u"1101"_s) << "the typed lines stay";
    EXPECT_EQ(cell(0, ui::kDebitColumn), u"100,00"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, EditorClosing,
    testing::Values(CloseCase{"CancelKeepsTheLines", true, Answer::Cancel, false, "", {}},
                    CloseCase{"NoDropsThem", true, Answer::No, true, "", {}},
                    CloseCase{"YesSavesThem", true, Answer::Yes, true, "2", {}},
                    CloseCase{
                        "YesOnAnUnbalancedEntryKeepsTheWindow",
                        false,
                        Answer::Yes,
                        false,
                        "",
                        {u"El total del DEBE debe ser igual al total del HABER: DEBE 100,00, HABER "
                         u"0,00, diferencia 100,00"_s}}),
    [](const testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

TEST_F(EditorInMainWindowTest, AnEditorWithoutTypedLinesClosesWithoutAQuestion) {
    openEntry(u"2"_s);
    type(u"FC"_s); // the template's lines are nothing typed
    enter();

    closeEditor(std::nullopt);

    EXPECT_TRUE(editorFrame.isNull());
    EXPECT_TRUE(questions().isEmpty());
}

TEST_F(EditorInMainWindowTest, ChangingTheExerciseOrQuittingAsksAndCancelKeepsEverything) {
    typeOneLine();
    pickerAnswer = u"Otra"_s;
    screen.queueAnswer(Answer::Cancel);
    main->menuAction(ui::command::changeExercise)->trigger();
    EXPECT_TRUE(changedTo.isEmpty()) << "the open exercise stays";

    screen.queueAnswer(Answer::Cancel);
    main->menuAction(ui::command::quit)->trigger();
    screen.queueAnswer(Answer::Cancel);
    EXPECT_FALSE(main->close());

    EXPECT_EQ(questions(), QStringList(3, kUnsavedQuestion));
    ASSERT_FALSE(editorFrame.isNull());
    EXPECT_EQ(cell(0, ui::kDebitColumn), u"100,00"_s);

    screen.queueAnswer(Answer::No);
    main->menuAction(ui::command::changeExercise)->trigger();
    EXPECT_EQ(changedTo, QStringList{u"Otra"_s});
}

} // namespace
} // namespace zorv::test
