// Pictures of the shared dialogs, a maintenance window, the Options window (each visible
// page), the chart and entry-type windows and the account tree, for a person to look at:
// written only when ZORV_SCREENSHOT_DIR names a folder (run under xvfb-run with
// QT_QPA_PLATFORM=xcb to see the desktop's own fonts and styles).
#include "accounts_window_keys.h"
#include "core/accounts/chart_of_accounts.h"
#include "core/accounts/entry_types.h"
#include "core/common/scripted_interaction.h"
#include "jet/database.h"
#include "ui/accounts/account_tree_dialog.h"
#include "ui/accounts/chart_window.h"
#include "ui/accounts/entry_types_window.h"
#include "ui/options/options_window.h"
#include "ui/ui_fixtures.h"
#include "ui/widgets/account_field.h"
#include "ui/widgets/calendar_dialog.h"
#include "ui/widgets/code_field.h"
#include "ui/widgets/date_field.h"
#include "ui/widgets/input_box_dialog.h"
#include "ui/widgets/lookup_dialog.h"
#include "ui/widgets/maintenance_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv::ui {
namespace {

// Empty when the variable is unset, which makes each test below skip.
QString screenshotDir() {
    return qEnvironmentVariable("ZORV_SCREENSHOT_DIR");
}

// Waits 50 ms after showing so the window can finish painting before it is grabbed. A file that
// cannot be written fails the check without stopping the test.
void save(QWidget& window, const QString& name) {
    test::showActive(window);
    QTest::qWait(50);
    EXPECT_TRUE(window.grab().save(QDir(screenshotDir()).filePath(name + u".png"_s)));
}

// Gives fixed answers: only key "1101" loads, so any other key opens add mode. Save and delete
// always succeed, and the parent code field takes the first focus.
class SampleWindow : public MaintenanceWindow {
public:
    explicit SampleWindow(Interaction& ui)
        : MaintenanceWindow({u"frmActuMuestra"_s, u"Plan de Cuentas"_s, u"Código de Cuenta:"_s},
                            ui) {
        auto* name = new QLineEdit(form());
        name->setMaxLength(40);
        addRow(u"No&mbre de la Cuenta:"_s, name);
        auto* kind = new QComboBox(form());
        kind->addItems({u"Otras"_s, u"Resultado"_s, u"Financieras"_s});
        addRow(u"Tipo de Cuenta"_s, kind);
        // Given a lookup so its search button is shown in the picture.
        parent = new CodeField(form());
        parent->setLookup([] { return QString(); });
        addRow(u"Cuenta agrupadora a la que pertenece"_s, parent);
        date = new DateField(ui, form());
        addRow(u"Fecha:"_s, date);
    }
    CodeField* parent;
    DateField* date;

protected:
    bool loadRecord(const QString& key) override { return key == u"1101"; }
    void clearRecord() override {}
    SaveOutcome saveRecord() override { return SaveOutcome::Saved; }
    bool deleteRecord() override { return true; }
    QWidget* firstInput() const override { return parent; }
};

TEST(Screenshots, SharedWindows) {
    if (screenshotDir().isEmpty()) GTEST_SKIP() << "ZORV_SCREENSHOT_DIR not set";
    QDir().mkpath(screenshotDir());
    ScriptedInteraction ui;

    // The two column titles come first, then one row per province built in the loop below.
    LookupRows rows{u"Codigo"_s, u"Nombre"_s, {}};
    for (const auto& [code, name] : std::vector<std::pair<QString, QString>>{
             {u"BA"_s, u"Buenos Aires"_s}, {u"CB"_s, u"Córdoba"_s}, {u"SF"_s, u"Santa Fe"_s}})
        rows.rows.push_back({code, name, code});
    LookupDialog lookup(rows, ui);
    save(lookup, u"frmBuscar"_s);

    CalendarDialog calendar(nullptr, QDate(2024, 3, 15));
    save(calendar, u"frmCalendario"_s);

    InputBoxDialog box(u"Ingrese el nombre del nuevo ejercicio:"_s, u"Nuevo ejercicio"_s,
                       u"Empresa 2025"_s, {}, 40);
    save(box, u"frmInputBox"_s);

    // "1105" does not load, so this window is pictured in add mode with its fields filled. "1101"
    // loads, so the second window shows modify mode.
    SampleWindow adding(ui);
    adding.keyField()->setText(u"1105"_s);
    adding.enterKey();
    adding.parent->setText(u"11"_s);
    adding.parent->setName(u"Caja y Bancos"_s);
    adding.date->setText(u"01/03/2024"_s);
    save(adding, u"maintenance_alta"_s);
    SampleWindow modifying(ui);
    modifying.keyField()->setText(u"1101"_s);
    modifying.enterKey();
    save(modifying, u"maintenance_modificacion"_s);
}

TEST(Screenshots, OptionsWindow) {
    if (screenshotDir().isEmpty()) GTEST_SKIP() << "ZORV_SCREENSHOT_DIR not set";
    test::DataDirectory data;
    data.addExercise(u"Empresa"_s);
    const QString path = data.exerciseFile(u"Empresa"_s);
    auto db = jet::Database::open(path.toStdString(),
                                  {.password = test::databasePassword().toStdString()});
    // The option fields are filled so each page of the window has values to show.
    db->execute(
        "UPDATE Opciones SET EjerFecha1 = #07/01/2024#, EjerFecha2 = #06/30/2025#, AsiAper = 1, "
        "CUIT = '30-71234567-8', Domicilio = 'Av. Pellegrini 1250', Localidad = 'Rosario', "
        "Provincia = 'SF', CodPostal = 'S2000'");
    // Inserts the three accounts that the options update after this names, so those options point
    // at rows that exist.
    for (const char* account : {"3105", "5101", "5102"})
        db->execute("INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES (?, 'Cuenta', 0)",
                    {jet::Value::text(account)});
    db->execute("UPDATE Opciones SET CuentaAper = '3105', REI = '5101', ADC = '5102', "
                "ZorvPath = '/srv/zorv/gestion'");
    ScriptedInteraction ui;
    OptionsWindow window({ExerciseServices(*db), ui, path, {}, nullptr});
    // Each visible page is pictured in turn. The file name is the caption with spaces removed and
    // lowercased, so a caption "Ab Cd" gives "frmActuParametros_abcd".
    for (int page = 0; page < window.tabs()->count(); ++page) {
        if (!window.tabs()->isTabVisible(page)) continue;
        window.tabs()->setCurrentIndex(page);
        const QString caption = window.tabs()->tabText(page).remove(u' ').toLower();
        save(window, u"frmActuParametros_"_s + caption);
    }
}

// A small chart: two grouping levels and postable accounts, as the accounts windows show it.
void addChart(ChartOfAccounts& chart) {
    // An empty parent marks a top-level account.
    struct Row {
        const char16_t *code, *name;
        bool grouping;
        const char16_t* parent;
    };
    static const Row rows[] = {
        {u"1", u"ACTIVO", true, u""},
        {u"11", u"Caja y Bancos", true, u"1"},
        {u"1101", u"Caja", false, u"11"},
        {u"1102", u"Banco Nación cuenta corriente", false, u"11"},
        {u"12", u"Créditos por ventas", true, u"1"},
        {u"1201", u"Deudores por ventas", false, u"12"},
        {u"2", u"PASIVO", true, u""},
        {u"2101", u"Proveedores", false, u"2"},
        {u"5", u"RESULTADOS", true, u""},
        {u"5101", u"Resultado por exposición a la inflación", false, u"5"},
    };
    // Accounts are saved in array order, so each parent is in the chart before its children. A
    // failed save ends the loop and fails the test, and the message carries the code and the
    // refusal text.
    for (const Row& r : rows) {
        const Account account{
            QString::fromUtf16(r.code), QString::fromUtf16(r.name),   r.grouping,
            AccountKind::Other,         QString::fromUtf16(r.parent), AdjustmentClass::None};
        const AccountResult saved = chart.save(account, SaveMode::Add);
        ASSERT_TRUE(saved.ok()) << account.code.toStdString() << saved.message.toStdString();
    }
}

// The chart is filled first so the chart window, the entry-types window and the tree all have
// accounts to show.
TEST(Screenshots, AccountsWindows) {
    if (screenshotDir().isEmpty()) GTEST_SKIP() << "ZORV_SCREENSHOT_DIR not set";
    QDir().mkpath(screenshotDir());
    test::TempDir dir;
    auto db = test::exerciseIn(dir);
    ScriptedInteraction ui;
    ChartOfAccounts chart(*db, ui);
    addChart(chart);

    ChartWindow accounts(ExerciseServices(*db), ui, nullptr);
    // 1102 is in the chart, so the window is pictured with that account loaded.
    accounts.keyField()->setText(u"1102"_s);
    accounts.enterKey();
    save(accounts, u"frmActuPlanDeCuentas"_s);

    EntryTypes types(*db, ui);
    // Two entry types are added, one of them grouping purchases, so the window can be pictured on
    // the grouping one.
    ASSERT_TRUE(types
                    .save({u"FC"_s, u"Factura de compra"_s, false, GroupingKind::NotChosen, {}},
                          SaveMode::Add)
                    .ok());
    ASSERT_TRUE(types
                    .save({u"GC"_s, u"Agrupado de compras"_s, true, GroupingKind::Purchases, {}},
                          SaveMode::Add)
                    .ok());
    EntryTypesWindow entryTypes(ExerciseServices(*db), ui, nullptr);
    entryTypes.keyField()->setText(u"GC"_s);
    entryTypes.enterKey();
    save(entryTypes, u"frmActuTiposDeComprobante"_s);

    AccountTreeDialog tree(chart.tree());
    // Finds items by starting text across every level of the tree and selects the first match, so
    // the picture shows 1102 highlighted.
    tree.tree()->setCurrentItem(
        tree.tree()->findItems(u"1102"_s, Qt::MatchStartsWith | Qt::MatchRecursive).front());
    save(tree, u"frmBuscarPlanDeCuentas"_s);
}

} // namespace
} // namespace zorv::ui
