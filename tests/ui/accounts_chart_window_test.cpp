// The chart of accounts window and the account tree driven by keys: a chart of 50 accounts
// typed in, ALTA and MODIFICACION, every refusal with its message and the focus back in
// its field (and nothing written), Esc, and F1 with the tree's search.
#include "accounts_window_keys.h"
#include "core/accounts/chart_of_accounts.h"
#include "core/common/scripted_interaction.h"
#include "ui/accounts/account_tree_dialog.h"
#include "ui/accounts/chart_window.h"
#include "ui/widgets/account_field.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace zorv::ui {
namespace {

using Kind = ScriptedInteraction::Kind;

struct Spec {
    QString code, name;
    int kind = 0;
    bool grouping = false;
    QString parent;
    int adjustment = 0;
};

// Five top groups, one subgroup in each, eight postable accounts under every subgroup.
std::vector<Spec> fiftyAccounts() {
    const QStringList groups{QStringLiteral("Activo"), QStringLiteral("Pasivo"),
                             QStringLiteral("Patrimonio Neto"), QStringLiteral("Ingresos"),
                             QStringLiteral("Egresos")};
    std::vector<Spec> specs;
    for (int g = 1; g <= 5; ++g) {
        const QString top = QString::number(g), sub = top + QStringLiteral("1");
        const int kind = g >= 4 ? 1 : 0;
        specs.push_back({top, groups[g - 1], kind, true, {}, 0});
        specs.push_back({sub, groups[g - 1] + QStringLiteral(" corriente"), kind, true, top, 0});
        for (int a = 1; a <= 8; ++a)
            specs.push_back(
                {sub + QStringLiteral("0%1").arg(a),
                 QStringLiteral("Cuenta %1 de %2 · Nº%3").arg(a).arg(groups[g - 1]).arg(a),
                 a == 1 ? 2 : kind, false, sub, g == 1 ? 1 : 0});
    }
    return specs;
}

class ChartWindowTest : public test::AccountsWindowTest<ChartWindow> {
protected:
    void SetUp() override { showWindow(); }
    // Types one account as a user does: every field, Enter after each, Enter on "Guardar".
    void typeAccount(const Spec& s) {
        enterCode(s.code);
        type(s.name);
        press(Qt::Key_Return);
        press(Qt::Key_Down, s.kind);
        press(Qt::Key_Return);
        press(Qt::Key_Down, s.grouping ? 1 : 0);
        press(Qt::Key_Return);
        type(s.parent);
        press(Qt::Key_Return);
        press(Qt::Key_Down, s.adjustment);
        press(Qt::Key_Return);
        press(Qt::Key_Return); // the focus is on "Guardar cambios"
    }

    void addLine(const char* account) {
        db->execute("INSERT INTO Asientos (Asiento, Fecha) VALUES (2, #3/1/2024#)");
        db->execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) "
                    "VALUES (2, #3/1/2024#, ?, 1, 0)",
                    {jet::Value::text(account)});
    }

    ChartOfAccounts chart{*db, ui};
};

TEST_F(ChartWindowTest, AChartOfFiftyAccountsIsTypedByKeyboardAlone) {
    const std::vector<Spec> specs = fiftyAccounts();
    for (const Spec& s : specs) {
        typeAccount(s);
        ASSERT_EQ(window.mode(), MaintenanceWindow::Mode::KeyEntry) << s.code.toStdString();
    }
    EXPECT_TRUE(ui.events().empty()) << messages().join(u'\n').toStdString();
    const std::vector<Account> stored = chart.list();
    ASSERT_EQ(stored.size(), 50u);
    for (const Spec& s : specs) {
        const auto a = chart.find(s.code);
        ASSERT_TRUE(a) << s.code.toStdString();
        EXPECT_EQ(a->name, s.name);
        EXPECT_EQ(int(a->kind), s.kind);
        EXPECT_EQ(a->grouping, s.grouping);
        EXPECT_EQ(a->parent, s.parent);
        EXPECT_EQ(int(a->adjustment), s.adjustment);
    }
    // The lookup tree: the ten grouping accounts side by side, eight accounts under each
    // subgroup.
    const auto roots = chart.tree();
    ASSERT_EQ(roots.size(), 10u);
    EXPECT_EQ(roots[1].text, QStringLiteral("11 - Activo corriente"));
    EXPECT_EQ(roots[1].children.size(), 8u);
    EXPECT_TRUE(roots[0].children.empty());
}

TEST_F(ChartWindowTest, AKnownCodeOpensLockedAndModifyUnlocksIt) {
    ASSERT_TRUE(
        chart.save({QStringLiteral("1"), QStringLiteral("Activo"), true}, SaveMode::Add).ok());
    ASSERT_TRUE(chart
                    .save({QStringLiteral("1101"), QStringLiteral("Caja"), false,
                           AccountKind::Financial, QStringLiteral("1"), AdjustmentClass::None},
                          SaveMode::Add)
                    .ok());
    enterCode(QStringLiteral("1101"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Plan de Cuentas (MODIFICACION)"));
    EXPECT_TRUE(window.modifyBarShown());
    EXPECT_FALSE(window.nameField()->isEnabled());
    EXPECT_EQ(window.nameField()->text(), QStringLiteral("Caja"));
    EXPECT_EQ(window.kindField()->currentText(), QStringLiteral("Financieras"));
    EXPECT_EQ(window.parentField()->name(), QStringLiteral("Activo"));
    EXPECT_EQ(focus(), window.modifyButton());

    press(Qt::Key_Return); // "Modificar datos"
    EXPECT_EQ(focus(), window.nameField());
    EXPECT_FALSE(window.keyField()->isEnabled());
    press(Qt::Key_End); // the name was selected on entry
    type(QStringLiteral(" chica"));
    window.confirmButton()->click();
    EXPECT_EQ(chart.find(QStringLiteral("1101"))->name, QStringLiteral("Caja chica"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Plan de Cuentas"));
    EXPECT_TRUE(window.keyField()->isEnabled());
}

// A refusal shows its message, puts the focus back in its field and writes nothing.
TEST_F(ChartWindowTest, RefusalsKeepTheFormAndWriteNothing) {
    ASSERT_TRUE(chart.save({QStringLiteral("1101"), QStringLiteral("Caja")}, SaveMode::Add).ok());
    enterCode(QStringLiteral("1102"));
    type(QStringLiteral("Banco"));
    press(Qt::Key_Return, 3);
    type(QStringLiteral("1101"));
    press(Qt::Key_Return, 2);
    press(Qt::Key_Return); // Guardar
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("La Cuenta 1101 debe ser una cuenta agrupadora")});
    EXPECT_TRUE(window.parentField()->isAncestorOf(focus()));
    EXPECT_EQ(window.mode(), MaintenanceWindow::Mode::Adding);

    window.parentField()->setText(QStringLiteral("99"));
    press(Qt::Key_Return);
    EXPECT_EQ(window.parentField()->name(),
              QStringLiteral("El código no existe en el plan de cuentas"));
    window.confirmButton()->click();
    EXPECT_EQ(messages().last(), QStringLiteral("El código no existe en el plan de cuentas"));
    EXPECT_FALSE(chart.find(QStringLiteral("1102")));
}

TEST_F(ChartWindowTest, AnAccountWithLinesNeitherGroupsNorGoes) {
    ASSERT_TRUE(chart.save({QStringLiteral("1101"), QStringLiteral("Caja")}, SaveMode::Add).ok());
    addLine("1101");
    enterCode(QStringLiteral("1101"));
    press(Qt::Key_Return); // Modificar datos
    window.groupingField()->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("La cuenta tiene asientos cargados")});
    EXPECT_EQ(window.groupingField()->currentText(), QStringLiteral("No"));

    press(Qt::Key_Escape); // resets the window
    EXPECT_EQ(window.mode(), MaintenanceWindow::Mode::KeyEntry);
    EXPECT_TRUE(window.keyField()->isAncestorOf(focus()));
    enterCode(QStringLiteral("1101"));
    ui.queueAnswer(Answer::Yes);
    window.deleteButton()->click();
    EXPECT_EQ(ui.eventsOf(Kind::Question).at(0).text,
              QStringLiteral("¿ Desea eliminar la cuenta contable ?"));
    EXPECT_EQ(messages().last(),
              QStringLiteral("La cuenta tiene movimientos. No puede eliminarse."));
    EXPECT_TRUE(chart.find(QStringLiteral("1101")));
}

// The children of a grouping account would be left under an account that is gone, or
// that cannot group them: both refused, with the focus back where the user can act.
TEST_F(ChartWindowTest, AGroupingAccountWithChildrenNeitherGoesNorStopsGrouping) {
    ASSERT_TRUE(
        chart.save({QStringLiteral("1"), QStringLiteral("Activo"), true}, SaveMode::Add).ok());
    ASSERT_TRUE(chart
                    .save({QStringLiteral("1101"), QStringLiteral("Caja"), false,
                           AccountKind::Other, QStringLiteral("1"), AdjustmentClass::None},
                          SaveMode::Add)
                    .ok());
    enterCode(QStringLiteral("1"));
    ui.queueAnswer(Answer::Yes);
    window.deleteButton()->click();
    EXPECT_EQ(messages().last(), QStringLiteral("La cuenta agrupa 1 cuenta. No puede eliminarse: "
                                                "cambie antes la cuenta agrupadora de esas "
                                                "cuentas."));
    EXPECT_TRUE(chart.find(QStringLiteral("1")));

    press(Qt::Key_Escape);
    enterCode(QStringLiteral("1"));
    press(Qt::Key_Return); // Modificar datos
    window.groupingField()->setFocus();
    press(Qt::Key_Up); // "No"
    press(Qt::Key_Return);
    press(Qt::Key_Return, 2);
    press(Qt::Key_Return); // Guardar
    EXPECT_EQ(messages().last(),
              QStringLiteral("La cuenta agrupa 1 cuenta. Debe ser una cuenta agrupadora."));
    EXPECT_EQ(focus(), window.groupingField());
    EXPECT_TRUE(chart.find(QStringLiteral("1"))->grouping);
}

TEST_F(ChartWindowTest, BlankCodeOnConfirmClearsAndEscInTheKeyCloses) {
    enterCode(QStringLiteral("5"));
    type(QStringLiteral("Resultados"));
    window.keyField()->setText(QStringLiteral("  "));
    window.confirmButton()->click();
    EXPECT_TRUE(chart.list().empty());
    EXPECT_EQ(window.nameField()->text(), QString());
    EXPECT_TRUE(window.keyField()->isAncestorOf(focus()));
    press(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ChartWindowTest, F1OpensTheTreeWhoseSearchAndEnterChooseTheAccount) {
    for (const Spec& s : fiftyAccounts())
        ASSERT_TRUE(chart
                        .save({s.code, s.name, s.grouping, AccountKind(s.kind), s.parent,
                               AdjustmentClass(s.adjustment)},
                              SaveMode::Add)
                        .ok());
    QStringList seen;
    test::WhenDialogOpens<AccountTreeDialog> pick([&seen](AccountTreeDialog* dialog) {
        seen << dialog->windowTitle() << dialog->tree()->currentItem()->text(0);
        seen << QString::number(dialog->tree()->topLevelItemCount());
        dialog->searchField()->setFocus();
        test::type(dialog->searchField(), QStringLiteral("nº3"));
        QTest::keyClick(dialog->searchField(), Qt::Key_Return);
        QTest::keyClick(dialog->searchField(), Qt::Key_Return);
        seen << dialog->tree()->currentItem()->text(0);
        QTest::keyClick(dialog->tree(), Qt::Key_Return);
    });
    press(Qt::Key_F1);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Busqueda de Cuentas Contables"),
                                 QStringLiteral("1 - Activo"), QStringLiteral("10"),
                                 QStringLiteral("2103 - Cuenta 3 de Pasivo · Nº3")}));
    EXPECT_EQ(texts.dialogResult, QStringLiteral("2103"));
    EXPECT_EQ(window.key(), QStringLiteral("2103"));
    EXPECT_EQ(window.mode(), MaintenanceWindow::Mode::Modifying);
    EXPECT_EQ(window.parentField()->name(), QStringLiteral("Pasivo corriente"));
}

} // namespace
} // namespace zorv::ui
