// The book review window: after a repair from the exercise-database window it lists, one row
// each, what the book check still finds; Enter or Esc closes it; a clean book shows nothing.
#include "core/common/scripted_interaction.h"
#include "core/manager/exercise_manager.h"
#include "jet/database.h"
#include "ui/manager/book_review_dialog.h"
#include "ui/manager/exercise_manager_window.h"
#include "ui/ui_fixtures.h"

#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace zorv::ui {
namespace {

using Kind = ScriptedInteraction::Kind;
using namespace Qt::StringLiterals;

// Each row of the table, its cells joined with "|".
QStringList rowsOf(const QTableWidget& table) {
    // Every cell of the table is assumed to hold an item: text() is called on each one.
    QStringList rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column)
            cells << table.item(row, column)->text();
        rows << cells.join(u'|');
    }
    return rows;
}

// Each problem is an entry number, a line number and a text. The expected rows show entry 5 as
// "0000005" and a zero entry or line as an empty cell.
const BookReview kReview{u"la reparación de Empresa"_s,
                         {{5, 2, u"El código no existe en el plan de cuentas (cuenta 9999)"_s},
                          {7, 0, u"El total del DEBE debe ser igual al total del HABER"_s},
                          {0, 0, u"la suma de los importes del ejercicio excede el rango"_s}}};

// The same test runs once per closing key.
class BookReviewKeys : public testing::TestWithParam<Qt::Key> {};

TEST_P(BookReviewKeys, ListsEntryLineAndProblemAndTheKeyClosesIt) {
    BookReviewDialog dialog(kReview);
    test::showActive(dialog);
    EXPECT_EQ(dialog.windowTitle(), u"Revisión del libro"_s);
    EXPECT_EQ(
        dialog.heading()->text(),
        u"Después de la reparación de Empresa, la revisión del libro encontró 3 problemas:"_s);
    // The heading counts 3 problems, one row each, in the order given.
    EXPECT_EQ(rowsOf(*dialog.problems()),
              (QStringList{u"0000005|2|El código no existe en el plan de cuentas (cuenta 9999)"_s,
                           u"0000007||El total del DEBE debe ser igual al total del HABER"_s,
                           u"||la suma de los importes del ejercicio excede el rango"_s}));
    // Moving down the rows first means the closing key is pressed on the table, not straight after
    // the dialog opens.
    dialog.problems()->setFocus(); // the user looked through the rows
    QTest::keyClick(dialog.problems(), Qt::Key_Down);
    QTest::keyClick(dialog.problems(), GetParam());
    EXPECT_FALSE(dialog.isVisible());
}

// Names the two instances "Enter" and "Esc" instead of by their enum values.
INSTANTIATE_TEST_SUITE_P(Keys, BookReviewKeys, testing::Values(Qt::Key_Return, Qt::Key_Escape),
                         [](const auto& info) {
                             return info.param == Qt::Key_Return ? "Enter" : "Esc";
                         });

TEST(BookReview, ACleanBookShowsNothing) {
    // With no problems nothing is shown. A dialog here would wait for input and the test would not
    // end.
    showBookReview({u"la reparación de Empresa"_s, {}}, nullptr); // would block if shown
    EXPECT_EQ(
        reviewHeading({u"la reparación de Empresa"_s, {}}),
        u"Después de la reparación de Empresa, la revisión del libro no encontró problemas."_s);
}

// Two balanced entries whose debits add up past the currency range: the repair keeps them,
// and the review it leaves is shown over the exercise-database window.
TEST(BookReview, ShownAfterARepairThatLeavesAProblem) {
    test::DataDirectory data;
    data.addExercise(u"Empresa"_s);
    {
        // The inner scope closes this handle before the manager opens the same file.
        auto db = jet::Database::open(data.exerciseFile(u"Empresa"_s).toStdString(),
                                      {.password = test::databasePassword().toStdString()});
        db->execute(
            "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1101', 'Caja', 0)");
        db->execute(
            "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('4101', 'Ventas', 0)");
        // Each entry balances on its own, 900000000000000 on each side. Two such debits add to
        // 1800000000000000, which the expected message reports as past the currency range.
        for (int entry : {1, 2}) {
            const jet::Params number{jet::Value::integer(entry)};
            db->execute("INSERT INTO Asientos (Asiento, Fecha) VALUES (?, #3/1/2024#)", number);
            db->execute("INSERT INTO Asientos_Items (Asiento, Cuenta, Debe, Haber) VALUES "
                        "(?, '1101', 900000000000000, 0)",
                        number);
            db->execute("INSERT INTO Asientos_Items (Asiento, Cuenta, Debe, Haber) VALUES "
                        "(?, '4101', 0, 900000000000000)",
                        number);
        }
        // Moves the entry counter to the last entry added.
        db->execute("UPDATE Numeros SET Asiento = 2");
    }
    ScriptedInteraction ui;
    // Passing the presenter is what lets the repair show its review over the window.
    ExerciseManager manager({data.path(), test::databasePassword(), {}, bookReviewPresenter()}, ui);
    ExerciseManagerWindow window(manager, ui);
    test::showActive(window);
    ui.queueAnswer(Answer::Yes); // "¿ Reparar la base de datos ?"
    QStringList shown;
    test::WhenDialogOpens<BookReviewDialog> review([&](BookReviewDialog* dialog) {
        shown = rowsOf(*dialog->problems()) << dialog->heading()->text();
        QTest::keyClick(dialog, Qt::Key_Return);
    });

    // The R mnemonic starts the repair, and the queued Yes answers its question.
    test::pressMnemonic(window, Qt::Key_R);

    // Of the two entries, only the range problem is listed, followed by the heading with its count
    // of 1.
    EXPECT_EQ(shown, (QStringList{
                         u"||la suma de los importes del ejercicio excede el rango de la moneda"_s,
                         u"Después de la reparación de Empresa, la revisión del libro encontró "
                         u"1 problema:"_s}));
    const auto messages = ui.eventsOf(Kind::Message);
    ASSERT_FALSE(messages.empty());
    // The closing message still starts with the repair's success, though the review found a
    // problem.
    EXPECT_TRUE(messages.back().text.startsWith(u"Base de datos reparada\n"_s));
}

} // namespace
} // namespace zorv::ui
