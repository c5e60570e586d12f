// The windows that change many entries at once, driven by keys: the renumbering window's
// range opens on the whole chart, so a user who fills only the destination is asked about
// every line before anything moves; the bulk deletion window's numbers as typed reach the
// deletion, and number fields passed through without typing delete nothing; the grouping
// window hands its period, date and option to the generation and the deletion; and
// "Interrumpir Proceso" stops each one without leaving half of it behind.
#include "accounts_window_keys.h"
#include "core/journal/book_check.h"
#include "core/journal/entry_store.h"
#include "ui/accounts/renumber_window.h"
#include "ui/journal/bulk_deletion_window.h"
#include "ui/journal/grouping_window.h"
#include "ui/widgets/account_field.h"
#include "ui/widgets/date_field.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace zorv::ui {
namespace {

using namespace Qt::StringLiterals;
using Kind = ScriptedInteraction::Kind;
using test::type;

// An exercise for 2024 with the accounts 1 (grouping), 1101, 1102, 4101 and 5101 and
// entries 1 to 4, one a month, D 1101 / H 4101.
class BulkWindows : public testing::Test {
protected:
    void SetUp() override {
        for (const char* sql : {
                 "UPDATE Opciones SET EjerFecha1 = #01/01/2024#, EjerFecha2 = #12/31/2024#",
                 "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1', 'Activo', 1)",
                 "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1101', 'Caja', 0)",
                 "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1102', 'Banco', 0)",
                 "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('4101', 'Ventas', 0)",
                 "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('5101', 'Compras', "
                 "0)",
             })
            db->execute(sql);
        ScriptedInteraction silent;
        EntryStore store(*db, silent);
        for (int month = 1; month <= 4; ++month) {
            const EntryHeader header{
                0, *jet::DateTime::fromParts(2024, month, 10), QStringLiteral("Venta"), {}};
            ASSERT_TRUE(
                store
                    .saveEntry(SaveMode::Add, header,
                               {{QStringLiteral("1101"), {}, {}, {}, QStringLiteral("10"), {}},
                                {QStringLiteral("4101"), {}, {}, {}, {}, QStringLiteral("10")}})
                    .saved());
        }
    }
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> out;
        jet::Cursor c = db->query(sql);
        while (c.next())
            out.push_back(c.value(0).toText());
        return out;
    }
    // The book as text: every entry with its grouping marks, every line with its amounts.
    std::vector<std::string> book() {
        std::vector<std::string> out;
        jet::Cursor c = db->query(
            "SELECT a.Asiento, a.Agrupado, a.IdAgrupado, ai.Cuenta, ai.Debe, ai.Haber FROM "
            "Asientos a LEFT JOIN Asientos_Items ai ON ai.Asiento = a.Asiento "
            "ORDER BY a.Asiento, ai.ID");
        while (c.next()) {
            std::string row;
            for (int i = 0; i < 6; ++i)
                row += (c.value(i).isNull() ? std::string("-") : c.value(i).toText()) + '|';
            out.push_back(row);
        }
        return out;
    }
    // Grouping type VA summarises the entries of type FV (all four) onto 1101 / 4101.
    void addGroupingType() {
        for (const char* sql :
             {"UPDATE Asientos SET TComp = 'FV'",
              "INSERT INTO TipoComp (Codigo, Nombre, Agrupa) VALUES ('FV', 'Venta', 'N')",
              "INSERT INTO TipoComp (Codigo, Nombre, Agrupa, AsientoAgrupa) VALUES "
              "('VA', 'Ventas agrupadas', 'S', 'FV')",
              "INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('VA', '1101', 0)",
              "INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('VA', '4101', 1)"})
            db->execute(sql);
    }
    QStringList texts(Kind kind) const {
        QStringList t;
        for (const auto& e : ui.eventsOf(kind))
            t << e.text;
        return t;
    }

    test::TempDir dir;
    std::unique_ptr<jet::Database> db = test::exerciseIn(dir);
    ScriptedInteraction ui;
    PickerTexts pickerTexts;
};

TEST_F(BulkWindows, RenumberingOpensOnTheWholeChartAndAsksAboutEveryLine) {
    RenumberWindow window(ExerciseServices(*db), ui, &pickerTexts);
    test::showActive(window);
    EXPECT_EQ(window.fromField()->text(), QStringLiteral("1"));
    EXPECT_EQ(window.toField()->text(), QStringLiteral("5101"));
    const auto before = rows("SELECT Cuenta FROM Asientos_Items ORDER BY ID");

    // Only the destination typed: the range is the whole chart, which holds it.
    window.destinationField()->lineEdit()->setFocus();
    type(window.destinationField()->lineEdit(), QStringLiteral("1102"));
    QTest::mouseClick(window.startButton(), Qt::LeftButton);
    EXPECT_EQ(texts(Kind::Message),
              QStringList{QStringLiteral("La cuenta destino no puede estar dentro del rango de "
                                         "cuentas a reenumerar")});
    EXPECT_TRUE(window.destinationField()->lineEdit()->hasFocus());

    // A narrower range: the question names it, the destination and the lines; No.
    window.toField()->setText(QStringLiteral("1101"));
    ui.queueAnswer(Answer::No);
    QTest::mouseClick(window.startButton(), Qt::LeftButton);
    EXPECT_EQ(texts(Kind::Question),
              QStringList{QStringLiteral("Se moverán 4 renglones de asientos y las referencias de "
                                         "las cuentas 1 a 1101 (2 cuentas) a la cuenta 1102. ¿ "
                                         "Confirma ?")});
    EXPECT_EQ(rows("SELECT Cuenta FROM Asientos_Items ORDER BY ID"), before);

    ui.queueAnswer(Answer::Yes);
    QTest::mouseClick(window.startButton(), Qt::LeftButton);
    EXPECT_EQ(texts(Kind::Message).last(), QStringLiteral("Cuentas reenumeradas"));
    EXPECT_EQ(rows("SELECT Count(*) FROM Asientos_Items WHERE Cuenta = '1102'"),
              std::vector<std::string>{"4"});
}

TEST_F(BulkWindows, BulkDeletionTakesTheTypedNumbersAndPassingThroughDeletesNothing) {
    {
        BulkDeletionWindow window(ExerciseServices(*db), ui, &pickerTexts);
        test::showActive(window);
        EXPECT_EQ(window.fromDate()->text(), QStringLiteral("01/01/2024"));
        // Enter in both number fields without typing: "0000000" in both, nothing deleted.
        QTest::keyClick(window.fromNumber(), Qt::Key_Return);
        QTest::keyClick(window.toNumber(), Qt::Key_Return);
        EXPECT_EQ(window.toNumber()->text(), QStringLiteral("0000000"));
        QTest::mouseClick(window.startButton(), Qt::LeftButton);
        EXPECT_TRUE(texts(Kind::Question).isEmpty());
        EXPECT_EQ(texts(Kind::Message), QStringList{QStringLiteral("Se eliminaron 0 Asientos")});
    }
    BulkDeletionWindow window(ExerciseServices(*db), ui, &pickerTexts);
    test::showActive(window);
    window.fromNumber()->setFocus();
    type(window.fromNumber(), QStringLiteral("2"));
    QTest::keyClick(window.fromNumber(), Qt::Key_Return);
    type(window.toNumber(), QStringLiteral("3"));
    QTest::keyClick(window.toNumber(), Qt::Key_Return);
    EXPECT_EQ(window.fromNumber()->text(), QStringLiteral("0000002"));
    ui.queueAnswer(Answer::Yes);
    QTest::mouseClick(window.startButton(), Qt::LeftButton);
    EXPECT_EQ(texts(Kind::Question).last(),
              QStringLiteral("Se eliminarán 2 asientos. ¿ Confirma ?"));
    EXPECT_EQ(texts(Kind::Message).last(), QStringLiteral("Se eliminaron 2 Asientos"));
    EXPECT_EQ(rows("SELECT Asiento FROM Asientos ORDER BY Asiento"),
              (std::vector<std::string>{"1", "4"}));
}

TEST_F(BulkWindows, GroupingWindowGeneratesForThePeriodAndDeletes) {
    addGroupingType();
    GroupingWindow window(ExerciseServices(*db), ui, &pickerTexts);
    test::showActive(window);
    EXPECT_EQ(window.toDate()->text(), QStringLiteral("31/12/2024"));
    EXPECT_FALSE(window.typeField()->lineEdit()->isEnabled());
    window.monthlyBox()->setChecked(true);
    EXPECT_TRUE(window.findChild<QGroupBox*>()->isHidden());
    window.monthlyBox()->setChecked(false);

    // One type: an ordinary type's code is refused on leaving, a grouping one shows its name.
    window.allTypesBox()->setChecked(false);
    window.typeField()->lineEdit()->setFocus();
    type(window.typeField()->lineEdit(), QStringLiteral("FV"));
    QTest::keyClick(window.typeField()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(texts(Kind::Message), QStringList{QStringLiteral("Tipo de comprobante inexistente")});
    EXPECT_EQ(window.typeField()->text(), QString());
    type(window.typeField()->lineEdit(), QStringLiteral("va"));
    QTest::keyClick(window.typeField()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(window.typeField()->name(), QStringLiteral("Ventas agrupadas"));

    // A generation date after the exercise: told, the focus in it, nothing written.
    window.generationDate()->setText(QStringLiteral("01/01/2025"));
    QTest::mouseClick(window.startButton(), Qt::LeftButton);
    EXPECT_EQ(texts(Kind::Message).last(),
              QStringLiteral("La fecha del asiento a generar (01/01/2025) no está dentro del "
                             "ejercicio"));
    EXPECT_TRUE(window.generationDate()->lineEdit()->hasFocus());
    EXPECT_EQ(rows("SELECT Count(*) FROM Asientos"), std::vector<std::string>{"4"});

    // February and March only, dated 31/03/2024.
    window.generationDate()->setText(QStringLiteral("31/03/2024"));
    window.fromDate()->setText(QStringLiteral("01/02/2024"));
    window.toDate()->setText(QStringLiteral("31/03/2024"));
    window.detailField()->setText(QStringLiteral("primer trimestre"));
    QTest::mouseClick(window.startButton(), Qt::LeftButton);
    EXPECT_EQ(texts(Kind::Message).last(), QStringLiteral("Proceso Finalizado!!"));
    EXPECT_EQ(rows("SELECT Detalle FROM Asientos WHERE Agrupado = 'S'"),
              std::vector<std::string>{"Ventas agrupadas primer trimestre"});
    EXPECT_EQ(rows("SELECT Asiento FROM Asientos WHERE IdAgrupado = 5 ORDER BY Asiento"),
              (std::vector<std::string>{"2", "3"}));

    window.deleteOption()->setChecked(true);
    EXPECT_FALSE(window.monthlyBox()->isEnabled());
    ui.queueAnswer(Answer::Yes);
    QTest::mouseClick(window.startButton(), Qt::LeftButton);
    EXPECT_EQ(texts(Kind::Question).last(), QStringLiteral("Confirma la eliminacion?"));
    EXPECT_EQ(rows("SELECT Count(*) FROM Asientos WHERE Agrupado = 'S' OR IdAgrupado > 0"),
              std::vector<std::string>{"0"});
    EXPECT_EQ(rows("SELECT Count(*) FROM Asientos"), std::vector<std::string>{"4"});
}

// "Interrumpir Proceso" (Space on it, or Esc in the window) while the work runs: the
// deletion and the renumbering, each one transaction, leave the book as it was; the window
// says so and is ready again.
TEST_F(BulkWindows, InterruptingADeletionOrARenumberingLeavesTheBookAsItWas) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<OperationWindow>()> open;
        Qt::Key key;
        QString told;
    };
    const Case cases[] = {
        {"eliminar asientos",
         [&] {
             auto w = std::make_unique<BulkDeletionWindow>(ExerciseServices(*db), ui, &pickerTexts);
             w->fromNumber()->setText(u"1"_s);
             w->toNumber()->setText(u"4"_s);
             return w;
         },
         Qt::Key_Space, u"Proceso interrumpido. No se eliminó ningún asiento."_s},
        {"reenumerar cuentas",
         [&] {
             auto w = std::make_unique<RenumberWindow>(ExerciseServices(*db), ui, &pickerTexts);
             w->toField()->setText(u"1101"_s);
             w->destinationField()->setText(u"1102"_s);
             return w;
         },
         Qt::Key_Escape, RenumberResult::stoppedMessage()},
    };
    const auto before = book();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<OperationWindow> window = c.open();
        test::showActive(*window);
        test::PressWhenShown interrupt(window->interruptButton(), c.key);
        ui.queueAnswer(Answer::Yes); // the question with the count
        QTest::mouseClick(window->startButton(), Qt::LeftButton);
        EXPECT_EQ(interrupt.presses(), 1);
        EXPECT_EQ(texts(Kind::Message).last(), c.told);
        EXPECT_EQ(book(), before);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->interruptButton()->isVisible());
        EXPECT_TRUE(window->startButton()->isEnabled() &&
                    window->startButton()->parentWidget()->isEnabled());
        EXPECT_FALSE(ui.busy());
    }
}

// A monthly generation stopped after its first month keeps January's grouping entry whole
// (balanced, linking January's entry only) and leaves the others free and unmarked; running
// it again groups the rest. A deletion stopped after the first grouping entry leaves the
// others whole with their members.
TEST_F(BulkWindows, InterruptingAGroupingRunLeavesOnlyWholeGroupingEntries) {
    addGroupingType();
    GroupingWindow window(ExerciseServices(*db), ui, &pickerTexts);
    test::showActive(window);
    auto startInterrupted = [&](Qt::Key key) {
        test::PressWhenShown interrupt(window.interruptButton(), key);
        QTest::mouseClick(window.startButton(), Qt::LeftButton);
        EXPECT_EQ(interrupt.presses(), 1);
    };
    window.monthlyBox()->setChecked(true);
    startInterrupted(Qt::Key_Space);
    EXPECT_EQ(texts(Kind::Message).last(),
              u"Proceso interrumpido. Asientos agrupadores generados: 1. Los demás asientos "
              u"quedan sin agrupar."_s);
    EXPECT_EQ(rows("SELECT Asiento FROM Asientos WHERE Agrupado = 'S'"),
              std::vector<std::string>{"5"});
    EXPECT_EQ(rows("SELECT Asiento FROM Asientos WHERE IdAgrupado = 5"),
              std::vector<std::string>{"1"});
    EXPECT_EQ(rows("SELECT Count(*) FROM Asientos WHERE Agrupado = 'X' OR (IdAgrupado > 0 AND "
                   "IdAgrupado <> 5)"),
              std::vector<std::string>{"0"});
    EXPECT_TRUE(checkBook(*db).empty());

    QTest::mouseClick(window.startButton(), Qt::LeftButton);
    EXPECT_EQ(texts(Kind::Message).last(), GroupingEntries::finishedMessage());
    EXPECT_EQ(rows("SELECT Count(*) FROM Asientos WHERE IdAgrupado > 0"),
              std::vector<std::string>{"4"});
    const auto grouped = book();

    window.deleteOption()->setChecked(true);
    ui.queueAnswer(Answer::Yes); // "Confirma la eliminacion?"
    startInterrupted(Qt::Key_Escape);
    EXPECT_EQ(texts(Kind::Message).last(),
              u"Proceso interrumpido. Asientos agrupadores eliminados: 1. Los demás quedan como "
              u"estaban."_s);
    EXPECT_EQ(rows("SELECT Count(*) FROM Asientos WHERE Agrupado = 'S'"),
              std::vector<std::string>{"3"});
    EXPECT_EQ(rows("SELECT Count(*) FROM Asientos WHERE IdAgrupado > 0"),
              std::vector<std::string>{"3"});
    EXPECT_EQ(rows("SELECT Count(*) FROM Asientos"), std::vector<std::string>{"7"});
    EXPECT_TRUE(checkBook(*db).empty());
    EXPECT_NE(book(), grouped);
}

} // namespace
} // namespace zorv::ui
