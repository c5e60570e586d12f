// The rows of the main window's menus and toolbar.
#include "ui/shell/menu_table.h"

namespace zorv::ui {

namespace {

using Kind = MenuRow::Kind;

MenuRow menu(const QString& caption) {
    return {Kind::Menu, 0, caption, {}, OpenMode::Separate, Guard::None, false};
}

MenuRow submenu(const QString& caption, bool hidden = false) {
    return {Kind::Menu, 1, caption, {}, OpenMode::Separate, Guard::None, hidden};
}

MenuRow item(const QString& caption, const QString& command, OpenMode mode = OpenMode::Separate,
             Guard guard = Guard::None) {
    return {Kind::Item, 1, caption, command, mode, guard, false};
}

MenuRow subitem(const QString& caption, const QString& command, bool hidden = false) {
    return {Kind::Item, 2, caption, command, OpenMode::Separate, Guard::None, hidden};
}

MenuRow hiddenItem(const QString& caption, const QString& command) {
    MenuRow row = item(caption, command);
    row.hidden = true;
    return row;
}

MenuRow separator(bool hidden = false) {
    return {Kind::Separator, 1, {}, {}, OpenMode::Separate, Guard::None, hidden};
}

std::vector<MenuRow> fileMenu() {
    return {
        menu(QStringLiteral("&Archivo")),
        item(QStringLiteral("Plan de Cuentas"), command::chartOfAccounts, OpenMode::Child),
        item(QStringLiteral("Tipos de Asiento"), QStringLiteral("entryTypes"), OpenMode::Child),
        item(QStringLiteral("Indices de Inflacion"), QStringLiteral("inflationIndices")),
        submenu(QStringLiteral("Monedas")),
        subitem(QStringLiteral("Carga de Monedas"), QStringLiteral("currencies")),
        subitem(QStringLiteral("Carga de Cotizaciones"), QStringLiteral("exchangeRates")),
        submenu(QStringLiteral("Estado de Resultados")),
        subitem(QStringLiteral("Diseñar Estado de Resultados"),
                QStringLiteral("incomeStatementDesign")),
        subitem(QStringLiteral("Importar diseño de otro ejercicio..."),
                QStringLiteral("incomeStatementImport")),
        separator(),
        item(QStringLiteral("Cambiar Empresa..."), command::changeExercise),
        item(QStringLiteral("Backup..."), command::backupExercise),
        item(QStringLiteral("Recuperar Backup..."), command::restoreExercise),
        separator(),
        item(QStringLiteral("Salir"), command::quit),
    };
}

std::vector<MenuRow> entriesMenu() {
    return {
        menu(QStringLiteral("Asientos")),
        item(QStringLiteral("Ingresar / Modificar"), command::entryEditor, OpenMode::Child,
             Guard::RegionalFormatsAndPeriod),
        item(QStringLiteral("Generar / Eliminar Asientos Agrupadores"),
             QStringLiteral("groupingEntries"), OpenMode::Separate, Guard::RegionalFormats),
        item(QStringLiteral("Modelos Prediseñados"), QStringLiteral("entryTemplates"),
             OpenMode::Child),
    };
}

std::vector<MenuRow> reportsMenu() {
    return {
        menu(QStringLiteral("Informes")),
        item(QStringLiteral("Plan de Cuentas"), QStringLiteral("chartListing"), OpenMode::Modal),
        item(QStringLiteral("Mayor"), QStringLiteral("ledger"), OpenMode::Child),
        item(QStringLiteral("Balance"), QStringLiteral("balance"), OpenMode::Child),
        item(QStringLiteral("Balance Ajustado por Inflacion"),
             QStringLiteral("inflationAdjustedBalance")),
        item(QStringLiteral("Balance Convertido a otra moneda"),
             QStringLiteral("convertedBalance")),
        item(QStringLiteral("Sumas y saldos"), QStringLiteral("trialBalance"), OpenMode::Child),
        item(QStringLiteral("Diario"), QStringLiteral("journalBook"), OpenMode::Child),
        item(QStringLiteral("Cotizaciones de Monedas"), QStringLiteral("exchangeRateListing")),
        item(QStringLiteral("Estado de &Resultados"), QStringLiteral("incomeStatementReport")),
        // The ledger window opened with its grouped-entries switch on.
        item(QStringLiteral("Asientos Agrupados"), QStringLiteral("groupedEntriesLedger"),
             OpenMode::Child),
        item(QStringLiteral("Control de Balanceo de Asientos"),
             QStringLiteral("entryBalancingControl")),
    };
}

std::vector<MenuRow> toolsMenu() {
    return {
        menu(QStringLiteral("Herramientas")),
        item(QStringLiteral("Opciones"), command::options, OpenMode::Modal),
        hiddenItem(QStringLiteral("Seleccionar Empresa/Sucursal"), {}),
        separator(true),
        submenu(QStringLiteral("Generación Automática de Asientos"), true),
        subitem(QStringLiteral("Generar Asientos"), {}, true),
        subitem(QStringLiteral("Historial de Generaciones"), {}, true),
        separator(),
        item(QStringLiteral("Asiento de Cierre de Ejercicio"), QStringLiteral("closingEntry"),
             OpenMode::Modal),
        item(QStringLiteral("Asiento de Apertura de Ejercicio"), QStringLiteral("openingEntry")),
        item(QStringLiteral("Cierre y apertura de ejercicio..."), QStringLiteral("yearEndWalk"),
             OpenMode::Modal),
        hiddenItem(QStringLiteral("Renumeración de Asientos"), {}),
        separator(),
        item(QStringLiteral("Eliminar Asientos"), QStringLiteral("bulkDeletion"), OpenMode::Child),
        item(QStringLiteral("Reenumerar Cuentas"), QStringLiteral("accountRenumbering"),
             OpenMode::Child),
        separator(),
        item(QStringLiteral("Mini Access"), QStringLiteral("sqlConsole"), OpenMode::Modal),
        item(QStringLiteral("Cuenta de Correo..."), QStringLiteral("mailAccount"), OpenMode::Modal),
    };
}

std::vector<MenuRow> helpMenu() {
    return {
        menu(QStringLiteral("Ayuda")),
        item(QStringLiteral("Acerda de..."), command::about, OpenMode::Modal),
        item(QStringLiteral("Crear empresa de demostración"), command::demoCompany),
    };
}

std::vector<MenuRow> buildMenuTable() {
    std::vector<MenuRow> rows;
    for (auto part : {fileMenu(), entriesMenu(), reportsMenu(), toolsMenu(), helpMenu()})
        rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

} // namespace

const std::vector<MenuRow>& mainMenuTable() {
    static const std::vector<MenuRow> rows = buildMenuTable();
    return rows;
}

const std::vector<ToolRow>& mainToolTable() {
    static const std::vector<ToolRow> rows = {
        {QStringLiteral("PlanCuentas"), QStringLiteral("Plan de Cuentas"), QStringLiteral("chart"),
         command::chartOfAccounts},
        {QStringLiteral("Asientos"), QStringLiteral("Asientos"), QStringLiteral("entries"),
         command::entryEditor},
        {QStringLiteral("Options"), QStringLiteral("Options"), QStringLiteral("options"),
         command::options},
        {},
        {QStringLiteral("ChangeEmpresa"), QStringLiteral("Cambiar Empresa"),
         QStringLiteral("change_exercise"), command::changeExercise},
        {},
        {QStringLiteral("Exit"), QStringLiteral("Salir"), QStringLiteral("exit"),
         command::closeMainWindow},
    };
    return rows;
}

} // namespace zorv::ui
