// The entry types window driven by keys: adding a grouping type with its kind, the options
// shown only for grouping types and remembered from type to type, "Generar Diseño" and the
// batch design with their message, the lookups, and the refused deletion.
#include "accounts_window_keys.h"
#include "core/accounts/entry_types.h"
#include "core/common/scripted_interaction.h"
#include "ui/accounts/entry_types_window.h"
#include "ui/widgets/lookup_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace zorv::ui {
namespace {

using Kind = ScriptedInteraction::Kind;

// Fixture for the entry types window on a fresh exercise. It adds an EntryTypes service on the
// same database and interaction, so a test can store types directly and read back what the window
// saved.
class EntryTypesWindowTest : public test::AccountsWindowTest<EntryTypesWindow> {
protected:
    // The invoice is balanced: 10 on the debit side of 5101 and 10 on the credit side of 2101.
    // These are the only two accounts the expected "XC" templates list.
    void SetUp() override {
        // One purchase invoice, still untyped: the design types it "XC".
        db->execute(
            "INSERT INTO Asientos (Asiento, Fecha, Detalle) VALUES (2, #3/1/2024#, 'FC 1')");
        db->execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) "
                    "VALUES (2, #3/1/2024#, '5101', 10, 0)");
        db->execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) "
                    "VALUES (2, #3/1/2024#, '2101', 0, 10)");
        showWindow();
    }
    // Reads the template rows of `code` as "Cuenta|DH", sorted by account and then by side, so the
    // comparisons don't depend on insertion order. A code that was never designed gives an empty
    // vector.
    std::vector<std::string> templateOf(const char* code) {
        std::vector<std::string> lines;
        jet::Cursor rows = db->query("SELECT Cuenta, DH FROM Modelos WHERE Codigo = ? "
                                     "ORDER BY Cuenta, DH",
                                     {jet::Value::text(code)});
        while (rows.next())
            lines.push_back(rows.value(0).toText() + "|" + rows.value(1).toText());
        return lines;
    }

    // A grouping type of `kind`, stored as the window would store it.
    void addType(const char* code, const char* name, GroupingKind kind) {
        // The record is code, name, grouping set, kind and an empty source. ASSERT_TRUE inside a
        // void helper returns only from the helper, so a failed save is reported but the calling
        // test goes on.
        ASSERT_TRUE(
            types
                .save({QString::fromLatin1(code), QString::fromLatin1(name), true, kind, {}},
                      SaveMode::Add)
                .ok());
    }

    // Declared after the base members, so `db` and `ui` already exist. Both services report to the
    // same `ui`, which is where messages() reads from.
    EntryTypes types{*db, ui};
};

TEST_F(EntryTypesWindowTest, AGroupingTypeIsAddedAndDesignedByKeys) {
    // An unknown code puts the window in adding mode, hence "(ALTA)". The kinds frame stays hidden
    // until the grouping box is ticked.
    enterCode(QStringLiteral("GC"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tipos de Asiento (ALTA)"));
    EXPECT_FALSE(window.kindsFrame()->isVisible());
    type(QStringLiteral("Agrupa compras"));
    press(Qt::Key_Return);
    ASSERT_EQ(focus(), window.groupingBox());
    // Space toggles the focused grouping box, and ticking it is what shows the kinds frame.
    press(Qt::Key_Space);
    EXPECT_TRUE(window.kindsFrame()->isVisible());
    window.kindOption(GroupingKind::Purchases)->setFocus();
    press(Qt::Key_Space);
    // No source was typed. The test expects "XC" as the source, the code the design gives the
    // untyped invoice.
    window.confirmButton()->click();

    const auto saved = types.find(QStringLiteral("GC"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, QStringLiteral("Agrupa compras"));
    EXPECT_TRUE(saved->grouping);
    EXPECT_EQ(saved->sourceCode, QStringLiteral("XC"));

    // The same code now finds the stored type, so the window opens it in modify mode. The grouping
    // box can't be changed there.
    enterCode(QStringLiteral("GC"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tipos de Asiento (MODIFICACION)"));
    EXPECT_TRUE(window.kindsFrame()->isVisible());
    EXPECT_FALSE(window.groupingBox()->isEnabled());
    // Designing GC writes its template from the invoice: 2101 with side 1 and 5101 with side 0,
    // after sorting.
    window.designButton()->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Proceso Finalizado!!")});
    EXPECT_EQ(ui.eventsOf(Kind::Message).back().icon, Icon::Information);
    EXPECT_EQ(templateOf("GC"), (std::vector<std::string>{"2101|1", "5101|0"}));

    window.deleteButton()->click(); // no question: refused at once
    EXPECT_TRUE(ui.eventsOf(Kind::Question).empty());
    EXPECT_EQ(messages().last(),
              QStringLiteral("Imposible eliminarlo. Tiene un modelo de asiento relacionado; "
                             "debe eliminar primero el modelo"));
    EXPECT_TRUE(types.find(QStringLiteral("GC")));
}

TEST_F(EntryTypesWindowTest, TheKindLastChosenGoesWithTheNextNewType) {
    // Stored by the service, not the window, so the window first meets the Manual kind when GM is
    // loaded.
    addType("GM", "Manual", GroupingKind::Manual);
    enterCode(QStringLiteral("GM"));
    EXPECT_TRUE(window.kindOption(GroupingKind::Manual)->isChecked());
    EXPECT_FALSE(window.designButton()->isVisible());
    press(Qt::Key_Escape); // on the modify button: back to the key
    ASSERT_TRUE(window.isVisible());
    // FC is a new, non-grouping type. Its saved kind is still Manual, the option left checked from
    // GM.
    enterCode(QStringLiteral("FC"));
    type(QStringLiteral("Factura"));
    window.confirmButton()->click();
    const auto saved = types.find(QStringLiteral("FC"));
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->grouping);
    EXPECT_EQ(saved->kind, GroupingKind::Manual);
}

TEST_F(EntryTypesWindowTest, UpdateAllDesignsEveryGroupingTypeAndLeavesTheForm) {
    addType("GC", "Compras", GroupingKind::Purchases);
    addType("GX", "Caja", GroupingKind::CashAndBanks);
    // "NC" only puts the form in adding mode. The batch design runs from there, and afterwards the
    // key and mode are unchanged.
    enterCode(QStringLiteral("NC"));
    window.updateAllButton()->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Proceso Finalizado!!")});
    EXPECT_EQ(templateOf("GC"), (std::vector<std::string>{"2101|1", "5101|0"}));
    EXPECT_TRUE(templateOf("GX").empty());
    EXPECT_EQ(window.key(), QStringLiteral("NC"));
    EXPECT_EQ(window.mode(), MaintenanceWindow::Mode::Adding);
}

TEST_F(EntryTypesWindowTest, F1InTheSourceBoxListsOnlyOrdinaryTypes) {
    addType("GC", "Compras", GroupingKind::Purchases);
    // An ordinary type: the short record leaves grouping unset.
    ASSERT_TRUE(types.save({QStringLiteral("RC"), QStringLiteral("Recibos")}, SaveMode::Add).ok());
    enterCode(QStringLiteral("GR"));
    window.groupingBox()->setChecked(true);
    window.kindOption(GroupingKind::OfType)->click();
    QStringList listed;
    // Runs when the lookup opens: it collects column 0 of each row, then Enter picks the current
    // row into the source field.
    test::WhenDialogOpens<LookupDialog> pick([&listed](LookupDialog* dialog) {
        for (int row = 0; row < dialog->grid()->rowCount(); ++row)
            listed << dialog->grid()->item(row, 0)->text();
        QTest::keyClick(dialog->grid(), Qt::Key_Return);
    });
    window.sourceField()->lineEdit()->setFocus();
    // F1 in the source field opens the lookup. GC is a grouping type, so only RC is listed.
    press(Qt::Key_F1);
    EXPECT_EQ(listed, QStringList{QStringLiteral("RC")});
    EXPECT_EQ(window.sourceField()->text(), QStringLiteral("RC"));
    window.confirmButton()->click();
    EXPECT_EQ(types.find(QStringLiteral("GR"))->sourceCode, QStringLiteral("RC"));
}

} // namespace
} // namespace zorv::ui
