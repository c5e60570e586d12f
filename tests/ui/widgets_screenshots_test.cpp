// Pictures of the shared dialogs, a maintenance window and the Options window, for a
// person to look at: written only when ZORV_SCREENSHOT_DIR names a folder (run under
// xvfb-run with QT_QPA_PLATFORM=xcb to see real fonts and styles).
#include "core/common/scripted_interaction.h"
#include "jet/database.h"
#include "ui/options/options_window.h"
#include "ui/ui_fixtures.h"
#include "ui/widgets/calendar_dialog.h"
#include "ui/widgets/code_field.h"
#include "ui/widgets/date_field.h"
#include "ui/widgets/input_box_dialog.h"
#include "ui/widgets/lookup_dialog.h"
#include "ui/widgets/maintenance_window.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv::ui {
namespace {

QString screenshotDir() {
    return qEnvironmentVariable("ZORV_SCREENSHOT_DIR");
}

void save(QWidget& window, const QString& name) {
    test::showActive(window);
    QTest::qWait(50);
    EXPECT_TRUE(window.grab().save(QDir(screenshotDir()).filePath(name + u".png"_s)));
}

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
    db->execute(
        "UPDATE Opciones SET EjerFecha1 = #07/01/2024#, EjerFecha2 = #06/30/2025#, AsiAper = 1, "
        "CUIT = '30-71234567-8', Domicilio = 'Av. Pellegrini 1250', Localidad = 'Rosario', "
        "Provincia = 'SF', CodPostal = 'S2000'");
    ScriptedInteraction ui;
    OptionsWindow window({*db, ui, path, {}, nullptr});
    save(window, u"frmActuParametros_general"_s);
    window.tabs()->setCurrentIndex(2);
    save(window, u"frmActuParametros_masdatos"_s);
}

} // namespace
} // namespace zorv::ui
