// The exercise-database window driven by keys and clicks: choosing, leaving, adding (with
// and without inheritance, on the model chart or an empty one), renaming and deleting, with
// the manager service on real files.
#include "core/common/picker_texts.h"
#include "core/common/scripted_interaction.h"
#include "core/db/options.h"
#include "core/manager/exercise_manager.h"
#include "core/model_chart/model_chart.h"
#include "jet/database.h"
#include "ui/manager/exercise_manager_window.h"
#include "ui/manager/exercise_name_dialog.h"
#include "ui/ui_fixtures.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace zorv::ui {
namespace {

using test::DataDirectory;
using Kind = ScriptedInteraction::Kind;
using namespace Qt::StringLiterals;

// Returns a sorted copy of the texts, so these comparisons do not depend on the list's own order;
// the sort-order test reads the rows directly instead.
QStringList entries(const QListWidget& list) {
    QStringList names;
    for (int row = 0; row < list.count(); ++row)
        names << list.item(row)->text();
    names.sort();
    return names;
}

// Message texts only, in the order shown, for comparing and for printing in failure output.
QStringList messages(const ScriptedInteraction& ui) {
    QStringList texts;
    for (const auto& event : ui.eventsOf(Kind::Message))
        texts << event.text;
    return texts;
}

// data and ui are declared before manager, so both exist when the manager is built over the data
// folder and the test password.
class ManagerWindowTest : public ::testing::Test {
protected:
    ManagerWindowTest()
        : manager({data.path(), test::databasePassword(), {}}, ui) {}

    // The window, shown, as the user meets it.
    std::unique_ptr<ExerciseManagerWindow> openWindow() {
        auto window = std::make_unique<ExerciseManagerWindow>(manager, ui);
        test::showActive(*window);
        return window;
    }

    // Finds a tool button by its object name; a missing name gives null.
    QToolButton* button(ExerciseManagerWindow& window, const char* name) {
        return window.findChild<QToolButton*>(QString::fromLatin1(name));
    }

    // Types `name` in the name dialog when it opens and presses Enter.
    std::unique_ptr<test::ModalDriver> typeNameWhenAsked(const QString& name) {
        // The driver is returned through its ModalDriver base and watches for the dialog for as
        // long as the caller keeps it. selectAll makes the typing replace the offered name. If
        // Return was refused the dialog is still visible, and reject closes it so the dialog's
        // loop ends.
        return std::make_unique<test::WhenDialogOpens<ExerciseNameDialog>>(
            [name](ExerciseNameDialog* dialog) {
                auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("txtNombre"));
                field->selectAll();
                QTest::keyClicks(field, name);
                QTest::keyClick(field, Qt::Key_Return);
                if (dialog->isVisible()) dialog->reject(); // refused: leave the test's loop
            });
    }

    DataDirectory data;
    ScriptedInteraction ui;
    ExerciseManager manager;
};

// With an empty list, Return shows an information message, keeps the window and leaves no database
// chosen.
TEST_F(ManagerWindowTest, EnterWithNothingToChooseAsksForAChoiceAndStaysOpen) {
    auto window = openWindow();
    ASSERT_EQ(window->list()->count(), 0);

    QTest::keyClick(window->list(), Qt::Key_Return);

    ASSERT_EQ(ui.eventsOf(Kind::Message).size(), 1u);
    EXPECT_EQ(ui.events().back().text, QStringLiteral("Debe seleccionar una base de datos"));
    EXPECT_EQ(ui.events().back().icon, Icon::Information);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->selectedDatabase().isEmpty());
}

// One exercise already exists, so the inheritance question comes first, with the information icon,
// and then the model chart question. Two No answers leave the REI option empty, whereas the model
// chart case reads 63001 from it.
TEST_F(ManagerWindowTest, NeitherInheritingNorTheModelLeavesAnEmptyChart) {
    data.addExercise(QStringLiteral("Ejercicio2023"));
    auto window = openWindow();
    const auto driver = typeNameWhenAsked(QStringLiteral("Ejercicio2024"));
    ui.queueAnswer(Answer::No); // no inheritance
    ui.queueAnswer(Answer::No); // no model chart

    test::pressMnemonic(*window, Qt::Key_A);

    const auto questions = ui.eventsOf(Kind::Question);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].text, ExerciseManager::inheritQuestionText());
    EXPECT_EQ(questions[0].icon, Icon::Information);
    EXPECT_EQ(questions[1].text, modelChartQuestion());
    auto db = jet::Database::open(data.exerciseFile(u"Ejercicio2024"_s).toStdString(),
                                  {.password = test::databasePassword().toStdString()});
    EXPECT_EQ(readOption(*db, u"REI"_s), QString());
}

// The first row is current and is the only selected row as soon as the window opens.
TEST_F(ManagerWindowTest, ListsTheExercisesAndSelectsTheFirst) {
    data.addExercise(QStringLiteral("Ejercicio2023"));
    data.addExercise(QStringLiteral("Ejercicio2024"));
    auto window = openWindow();

    EXPECT_EQ(entries(*window->list()),
              (QStringList{QStringLiteral("Ejercicio2023"), QStringLiteral("Ejercicio2024")}));
    ASSERT_EQ(window->list()->selectedItems().size(), 1);
    EXPECT_EQ(window->list()->currentRow(), 0);
}

// With nothing to inherit from, the inheritance question is not asked (its mode could only
// be left by closing the window, which at start ends the program); the model chart is.
TEST_F(ManagerWindowTest, AFirstExerciseStartsOnTheModelChartAndCanBeChosenWithEnter) {
    // The list is empty, so only the model chart question is asked; Yes builds the new exercise on
    // the model chart, with no messages and no inheritance mode.
    auto window = openWindow();
    const auto driver = typeNameWhenAsked(QStringLiteral("Ejercicio2024"));
    ui.queueAnswer(Answer::Yes); // the model chart

    test::pressMnemonic(*window, Qt::Key_A);

    ASSERT_EQ(entries(*window->list()), QStringList{QStringLiteral("Ejercicio2024")})
        << messages(ui).join(u'|').toStdString();
    const auto questions = ui.eventsOf(Kind::Question);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, modelChartQuestion());
    EXPECT_FALSE(window->inheriting());
    EXPECT_TRUE(messages(ui).isEmpty()) << messages(ui).join(u'|').toStdString();
    auto db = jet::Database::open(data.exerciseFile(u"Ejercicio2024"_s).toStdString(),
                                  {.password = test::databasePassword().toStdString()});
    EXPECT_EQ(readOption(*db, u"REI"_s), u"63001"_s);
    // Closes the database before Return chooses the exercise.
    db.reset();

    QTest::keyClick(window->list(), Qt::Key_Return);

    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->exerciseName(), QStringLiteral("Ejercicio2024"));
    EXPECT_EQ(window->selectedDatabase(), data.exerciseFile(QStringLiteral("Ejercicio2024")));
}

// The single click selects the row and the double click at the same point chooses it.
TEST_F(ManagerWindowTest, DoubleClickChooses) {
    data.addExercise(QStringLiteral("Ejercicio2024"));
    auto window = openWindow();
    QListWidget* list = window->list();
    const QRect cell = list->visualItemRect(list->item(0));

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());

    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(window->exerciseName(), QStringLiteral("Ejercicio2024"));
}

// The dialog result starts as "anterior". Escape makes pickExercise return no name and empties
// that result.
TEST_F(ManagerWindowTest, EscLeavesWithoutChoiceAndEmptiesTheDialogResult) {
    data.addExercise(QStringLiteral("Ejercicio2024"));
    PickerTexts texts{QStringLiteral("anterior"), {}, {}};
    test::WhenDialogOpens<ExerciseManagerWindow> driver(
        [](ExerciseManagerWindow* window) { QTest::keyClick(window->list(), Qt::Key_Escape); });

    const auto chosen = pickExercise(manager, ui, texts, nullptr);

    EXPECT_FALSE(chosen.has_value());
    EXPECT_TRUE(texts.dialogResult.isEmpty());
}

// Return chooses the only exercise: the picker returns its name and puts the path of its file in
// the dialog result.
TEST_F(ManagerWindowTest, PickerReturnsTheNameAndPutsThePathInTheDialogResult) {
    data.addExercise(QStringLiteral("Ejercicio2024"));
    PickerTexts texts;
    test::WhenDialogOpens<ExerciseManagerWindow> driver(
        [](ExerciseManagerWindow* window) { QTest::keyClick(window->list(), Qt::Key_Return); });

    const auto chosen = pickExercise(manager, ui, texts, nullptr);

    EXPECT_EQ(chosen, QStringLiteral("Ejercicio2024"));
    EXPECT_EQ(texts.dialogResult, data.exerciseFile(QStringLiteral("Ejercicio2024")));
}

// A name with a space is refused with a warning, before any question, and the list stays empty.
TEST_F(ManagerWindowTest, RefusedNameIsToldAndNothingIsAdded) {
    auto window = openWindow();
    const auto driver = typeNameWhenAsked(QStringLiteral("Ejercicio 2024"));

    button(*window, "cmdAgregar")->click();

    EXPECT_EQ(messages(ui), QStringList{QStringLiteral("No puede ingresar espacios")});
    EXPECT_EQ(ui.eventsOf(Kind::Message)[0].icon, Icon::Warning);
    EXPECT_TRUE(ui.eventsOf(Kind::Question).empty());
    EXPECT_EQ(window->list()->count(), 0);
}

// Yes to inheriting turns the window into inheritance mode: the instruction is shown, Agregar is
// replaced by Aceptar, and the five other buttons are disabled until a source is taken.
TEST_F(ManagerWindowTest, InheritanceModeTakesTheChosenSourceWithAceptar) {
    data.addExercise(QStringLiteral("Ejercicio2023"));
    auto window = openWindow();
    const auto driver = typeNameWhenAsked(QStringLiteral("Ejercicio2024"));
    ui.queueAnswer(Answer::Yes);

    test::pressMnemonic(*window, Qt::Key_A);

    ASSERT_TRUE(window->inheriting());
    EXPECT_EQ(messages(ui), QStringList{ExerciseManager::inheritInstructionText()});
    EXPECT_FALSE(button(*window, "cmdAgregar")->isVisible());
    QToolButton* accept = button(*window, "cmdAceptarHerencia");
    EXPECT_TRUE(accept->isVisible());
    EXPECT_EQ(accept->text(), QStringLiteral("Aceptar"));
    for (const char* name :
         {"cmdEliminar", "cmdModificar", "cmdReparar", "cmdBackUp", "cmdRestore"})
        EXPECT_FALSE(button(*window, name)->isEnabled()) << name;

    // The new exercise cannot inherit from itself: the mode stays.
    window->list()->setCurrentItem(
        window->list()->findItems(QStringLiteral("Ejercicio2024"), Qt::MatchExactly).front());
    accept->click();
    EXPECT_TRUE(window->inheriting());
    EXPECT_EQ(messages(ui).last(),
              QStringLiteral("La base de origen no puede ser igual que la base de destino"));

    window->list()->setCurrentItem(
        window->list()->findItems(QStringLiteral("Ejercicio2023"), Qt::MatchExactly).front());
    // In inheritance mode Return takes Ejercicio2023 as the source: the mode ends, the buttons
    // come back and the window stays open.
    QTest::keyClick(window->list(), Qt::Key_Return);

    EXPECT_FALSE(window->inheriting());
    EXPECT_TRUE(messages(ui).last().startsWith(QStringLiteral("La nueva base de datos ya heredo")));
    EXPECT_TRUE(button(*window, "cmdAgregar")->isVisible());
    EXPECT_FALSE(accept->isVisible());
    EXPECT_TRUE(button(*window, "cmdEliminar")->isEnabled());
    EXPECT_TRUE(window->isVisible()); // Enter took the source, it did not choose
    EXPECT_EQ(entries(*window->list()),
              (QStringList{QStringLiteral("Ejercicio2023"), QStringLiteral("Ejercicio2024")}));
}

// The rename dialog is offered the selected exercise's current name, and the list then holds only
// the new name.
TEST_F(ManagerWindowTest, ModificarRenamesTheSelectedExercise) {
    data.addExercise(QStringLiteral("Ejercicio2024"));
    auto window = openWindow();
    QString offered;
    test::WhenDialogOpens<ExerciseNameDialog> driver([&offered](ExerciseNameDialog* dialog) {
        offered = dialog->name();
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("txtNombre"));
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("Cierre2024"));
        QTest::keyClick(field, Qt::Key_Return);
    });

    test::pressMnemonic(*window, Qt::Key_M);

    EXPECT_EQ(offered, QStringLiteral("Ejercicio2024"));
    EXPECT_EQ(entries(*window->list()), QStringList{QStringLiteral("Cierre2024")});
}

// Deleting needs two Yes answers, and the exercise's file is gone from disk afterwards.
TEST_F(ManagerWindowTest, EliminarDeletesAfterTwoYes) {
    data.addExercise(QStringLiteral("Ejercicio2024"));
    auto window = openWindow();
    ui.queueAnswer(Answer::Yes);
    ui.queueAnswer(Answer::Yes);

    test::pressMnemonic(*window, Qt::Key_E);

    EXPECT_EQ(ui.eventsOf(Kind::Question).size(), 2u);
    EXPECT_EQ(window->list()->count(), 0);
    EXPECT_FALSE(QFile::exists(data.exerciseFile(QStringLiteral("Ejercicio2024"))));
}

// Sorted without regard to case: alfa, Beta, Gama, zeta. The first row is current.
TEST_F(ManagerWindowTest, TheListIsSortedWithoutCaseAndKeepsTheExerciseWorkedOn) {
    for (const char* name : {"zeta", "Beta", "alfa", "Gama"})
        data.addExercise(QString::fromLatin1(name));
    auto window = openWindow();
    QStringList shown;
    for (int row = 0; row < window->list()->count(); ++row)
        shown << window->list()->item(row)->text();
    EXPECT_EQ(shown, (QStringList{u"alfa"_s, u"Beta"_s, u"Gama"_s, u"zeta"_s}));
    EXPECT_EQ(window->list()->currentItem()->text(), u"alfa"_s);

    // Repairing "Gama" lists the exercises again (the kept original is none) with "Gama"
    // still selected.
    window->list()->setCurrentRow(2);
    // Row 2 is Gama in that order. Repair is confirmed with Yes, the list is rebuilt with the same
    // four entries and Gama still current.
    ui.queueAnswer(Answer::Yes);
    test::pressMnemonic(*window, Qt::Key_R);
    ASSERT_TRUE(messages(ui).last().startsWith(u"Base de datos reparada"_s))
        << messages(ui).join(u'|').toStdString();
    EXPECT_EQ(window->list()->count(), 4);
    EXPECT_EQ(window->list()->currentItem()->text(), u"Gama"_s);

    test::WhenDialogOpens<ExerciseNameDialog> driver([](ExerciseNameDialog* dialog) {
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("txtNombre"));
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("Delta"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    // Renaming Gama to Delta keeps it at row 2 (alfa, Beta, Delta, zeta), and it stays the current
    // item.
    test::pressMnemonic(*window, Qt::Key_M);
    EXPECT_EQ(window->list()->item(2)->text(), u"Delta"_s);
    EXPECT_EQ(window->list()->currentItem()->text(), u"Delta"_s) << "the renamed exercise";
}

// Offered now (tests/ui/backup_window_test.cpp drives them); the captions stay.
TEST_F(ManagerWindowTest, BackUpAndRestoreAreOffered) {
    // Both buttons are enabled, and their captions carry mnemonics on B and t.
    auto window = openWindow();
    EXPECT_TRUE(button(*window, "cmdBackUp")->isEnabled());
    EXPECT_TRUE(button(*window, "cmdRestore")->isEnabled());
    EXPECT_EQ(button(*window, "cmdBackUp")->text(), QStringLiteral("&Back-Up"));
    EXPECT_EQ(button(*window, "cmdRestore")->text(), QStringLiteral("Res&tore"));
}

// The name dialog on its own: the field's limit, Enter, and Cancel.
TEST(ExerciseNameDialogTest, FieldHoldsFiftyCharactersAndEnterAccepts) {
    // Sixty characters are typed but the field keeps fifty. A rename accepts on Return without
    // raising any question or message.
    ScriptedInteraction ui;
    ExerciseNameDialog dialog(ExerciseNameDialog::Purpose::Rename, QStringLiteral("Viejo"), ui,
                              nullptr);
    dialog.show();
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("txtNombre"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Base de Datos"));
    EXPECT_EQ(field->text(), QStringLiteral("Viejo"));

    field->clear();
    QTest::keyClicks(field, QString(60, u'x'));
    QTest::keyClick(field, Qt::Key_Return);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.name(), QString(50, u'x'));
    EXPECT_TRUE(ui.events().empty()); // renaming asks nothing
}

// Escape in the name field rejects and hides the dialog.
TEST(ExerciseNameDialogTest, EscCancels) {
    ScriptedInteraction ui;
    ExerciseNameDialog dialog(ExerciseNameDialog::Purpose::Add, {}, ui, nullptr);
    dialog.show();
    QTest::keyClick(dialog.findChild<QLineEdit*>(QStringLiteral("txtNombre")), Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace zorv::ui
