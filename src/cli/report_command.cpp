// `zorv-cli report`: a report of an exercise of the data directory rendered to a file
// without a window. The reports live beside it (report_ledger.cpp, report_trial_balance.cpp
// ...) on the shared part in report_run.
#include "cli/command.h"
#include "cli/report_run.h"

#include <ostream>

namespace zorv::cli {

// Holds one usage text shared by every report verb, and dispatches on the first argument to the
// runner for that report. run prints usage when the argument list is empty or asks for help. It
// then compares the first word against the known verbs and passes the whole list, verb included,
// to the matching runner along with the error stream only. A word matching no verb is a usage
// error that names it. reportCommand builds the command once with the verbs listed in its
// description, and the registration object hands it over.
const char* const kReportUsage =
    "Uso: zorv-cli report mayor (--exercise NOMBRE | --db ARCHIVO) --format FORMATO\n"
    "                           --out ARCHIVO [OPCIONES]\n"
    "                           [--desde dd/mm/aaaa] [--hasta dd/mm/aaaa]\n"
    "                           [--cuenta-desde CÓDIGO] [--cuenta-hasta CÓDIGO]\n"
    "                           [--agrupados] [--solo-con-movimientos]\n"
    "                           [--cuenta-nueva-pagina] [--excel] [--descripcion-cuenta]\n"
    "     zorv-cli report plan  (--exercise NOMBRE | --db ARCHIVO) --format FORMATO\n"
    "                           --out ARCHIVO [OPCIONES]\n"
    "                           [--cuenta-desde CÓDIGO] [--cuenta-hasta CÓDIGO]\n"
    "     zorv-cli report sumas (--exercise NOMBRE | --db ARCHIVO) --format FORMATO\n"
    "                           --out ARCHIVO [OPCIONES]\n"
    "                           [--desde dd/mm/aaaa] [--hasta dd/mm/aaaa]\n"
    "                           [--cuenta-desde CÓDIGO] [--cuenta-hasta CÓDIGO]\n"
    "                           [--agrupados] [--solo-con-movimientos]\n"
    "                           [--excluir-saldo-cero] [--separar-apertura]\n"
    "                           [--asiento-apertura NÚMERO]\n"
    "     zorv-cli report balance (--exercise NOMBRE | --db ARCHIVO) --format FORMATO\n"
    "                           --out ARCHIVO [OPCIONES]\n"
    "                           --cuenta-desde CÓDIGO --cuenta-hasta CÓDIGO\n"
    "                           [--desde dd/mm/aaaa] [--hasta dd/mm/aaaa]\n"
    "                           [--agrupados] [--excel]\n"
    "     zorv-cli report diario|copiativo (--exercise NOMBRE | --db ARCHIVO)\n"
    "                           --format FORMATO --out ARCHIVO [OPCIONES]\n"
    "                           [--desde dd/mm/aaaa] [--hasta dd/mm/aaaa]\n"
    "                           [--asiento-desde N] [--asiento-hasta N] [--agrupados]\n"
    "                           [--carta] [--comenzar-en N] [--folio-inicial N]\n"
    "     zorv-cli report control (--exercise NOMBRE | --db ARCHIVO) --format FORMATO\n"
    "                           --out ARCHIVO [OPCIONES]\n"
    "                           [--asiento-desde N] [--asiento-hasta N]\n"
    "                           [--ordenar fecha|comprobante|asiento] [--con-inconvenientes]\n"
    "     zorv-cli report ajustado (--exercise NOMBRE | --db ARCHIVO) --format FORMATO\n"
    "                           --out ARCHIVO --anio AAAA [--mes N] [OPCIONES]\n"
    "                           [--desde dd/mm/aaaa] [--hasta dd/mm/aaaa]\n"
    "                           [--cuenta-desde CÓDIGO] [--cuenta-hasta CÓDIGO]\n"
    "                           [--apertura-diciembre] [--excel]\n"
    "     zorv-cli report planilla (las mismas opciones que ajustado, sin --excel)\n"
    "     zorv-cli report convertido (--exercise NOMBRE | --db ARCHIVO) --format FORMATO\n"
    "                           --out ARCHIVO --moneda N [OPCIONES]\n"
    "                           [--desde dd/mm/aaaa] [--hasta dd/mm/aaaa]\n"
    "                           [--cuenta-desde CÓDIGO] [--cuenta-hasta CÓDIGO]\n"
    "                           [--agrupados] [--excel]\n"
    "     zorv-cli report cotizaciones (--exercise NOMBRE | --db ARCHIVO) --format FORMATO\n"
    "                           --out ARCHIVO [--anio-desde AAAA --anio-hasta AAAA]\n"
    "     zorv-cli report resultados (--exercise NOMBRE | --db ARCHIVO) --format html|pdf\n"
    "                           --out ARCHIVO [--desde dd/mm/aaaa] [--hasta dd/mm/aaaa]\n"
    "                           [--agrupados]\n"
    "\n"
    "mayor: el Libro Mayor del ejercicio NOMBRE con el diseño Mayor.Rpt (o Mayor2.Rpt,\n"
    "MayorEx.Rpt, Mayor2Ex.Rpt) de la carpeta de datos.\n"
    "  --desde, --hasta     período (por omisión el del ejercicio)\n"
    "  --cuenta-desde/-hasta rango de cuentas (por omisión la primera y la última)\n"
    "  --agrupados          sólo los asientos agrupadores (filtro \"Asientos Agrupados\")\n"
    "  --solo-con-movimientos  omite las cuentas sin movimientos en el período\n"
    "  --cuenta-nueva-pagina   cada cuenta en una página nueva\n"
    "  --excel              columnas para planillas (MayorEx.Rpt / Mayor2Ex.Rpt)\n"
    "  --descripcion-cuenta la descripción de la cuenta en lugar de la del asiento\n"
    "\n"
    "plan: el Plan de Cuentas Contables con el diseño PlanCuentas.Rpt de la carpeta del\n"
    "programa.\n"
    "  --cuenta-desde/-hasta rango de cuentas; sin ninguno de los dos, el plan entero\n"
    "                       (con sólo --cuenta-desde no hay cuentas)\n"
    "\n"
    "  --format FORMATO     pdf, xls (texto con tabulaciones), xls97, doc (RTF) o txt\n"
    "  --out ARCHIVO        el archivo que se escribe\n"
    "\n"
    "sumas: el Balance de Sumas y Saldos con el diseño Sumas.Rpt de la carpeta de datos.\n"
    "  --desde, --hasta     período (por omisión el del ejercicio)\n"
    "  --cuenta-desde/-hasta rango de cuentas (por omisión la primera y la última)\n"
    "  --agrupados          sólo los asientos agrupadores\n"
    "  --solo-con-movimientos  omite las cuentas sin movimientos ni saldo\n"
    "  --excluir-saldo-cero omite las cuentas de saldo cero (los totales las incluyen)\n"
    "  --separar-apertura   el asiento de apertura va al saldo inicial\n"
    "  --asiento-apertura   su número (por omisión el de las opciones; 0 es el 1)\n"
    "\n"
    "balance: el Balance (árbol de cuentas con sus saldos) con el diseño Balance.Rpt de la\n"
    "carpeta de datos.\n"
    "  --cuenta-desde/-hasta rango de cuentas (obligatorio)\n"
    "  --desde, --hasta     período (por omisión el del ejercicio)\n"
    "  --agrupados          sólo los asientos agrupadores\n"
    "  --excel              saldos encolumnados (Balance2.Rpt)\n"
    "\n"
    "diario: el Libro Diario en orden de número (Diario_A4.Rpt o Diario_Carta.Rpt de la\n"
    "carpeta de datos); copiativo: el Diario Copiativo, en orden de fecha, renumerado.\n"
    "  --desde, --hasta     período (por omisión el del ejercicio)\n"
    "  --asiento-desde/-hasta rango de números (por omisión 0 y 9999999)\n"
    "  --agrupados          sólo los asientos agrupadores\n"
    "  --carta              papel carta (por omisión A4)\n"
    "  --comenzar-en N      copiativo: primer número impreso (por omisión 1)\n"
    "  --folio-inicial N    número de la primera hoja (por omisión 1)\n"
    "\n"
    "control: el Control de Balanceo de Asientos con el diseño ContBala.Rpt de la carpeta\n"
    "del programa: cada asiento con su resultado.\n"
    "  --asiento-desde/-hasta rango de números (sin ninguno, todos los asientos; uno en\n"
    "                       blanco deja abierto ese extremo); deben existir\n"
    "  --ordenar            fecha, comprobante o asiento (por omisión asiento)\n"
    "  --con-inconvenientes sólo los asientos con inconvenientes\n"
    "\n"
    "ajustado: el Balance Ajustado por Inflación (Balance.Rpt, o Balance2.Rpt con --excel):\n"
    "  cada movimiento de una cuenta ajustable por índice de cierre / índice de su mes.\n"
    "  --mes N, --anio AAAA índice de cierre (mes por omisión 12)\n"
    "  --apertura-diciembre el asiento de apertura desde el índice de diciembre anterior\n"
    "planilla: la Planilla de ajuste (PlanillaAjuste.Rpt de la carpeta del programa): por\n"
    "  cuenta ajustable y mes, histórico, índice, coeficiente, reexpresado y diferencia.\n"
    "\n"
    "convertido: el Balance Convertido a otra Moneda (Balance.Rpt o Balance2.Rpt): cada\n"
    "  día a la cotización vigente de la moneda --moneda N (1 a 5).\n"
    "\n"
    "cotizaciones: el Listado de Cotizaciones de Monedas (Cotizaciones.Rpt de la carpeta\n"
    "  del programa), todas las fechas o las de los años dados.\n"
    "resultados: el Estado de Resultados según su diseño, como página HTML o en PDF.\n"
    "  --desde, --hasta     período (por omisión el del ejercicio)\n"
    "  --agrupados          sólo los asientos agrupadores\n"
    "\n"
    "Los diseños se toman de la carpeta de datos de --home también con --db. Estado de\n"
    "salida 0 si se escribió el archivo, 2 si no.\n";

// Exercise target with no value options or flags of its own. In this file the syntax is only used
// to print the usage and usage errors; each verb's runner parses its own options.
const CommandSyntax kSyntax{CommandTarget::Exercise, true, {}, {}, kReportUsage};

namespace {

// Runners receive the complete args, so each one still sees its verb at args[0]. Only err is
// passed on, and where a report's output goes is left to its runner.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // An empty list is an error and a help request is not, so they share the check but differ in
    // stream and status.
    if (args.empty() || asksForHelp(args)) {
        // For example, "zorv-cli report" alone prints the usage on err and fails, while a help
        // request prints it on out and succeeds.
        printUsage(kSyntax, args.empty() ? err : out);
        return args.empty() ? kExitFailure : kExitOk;
    }
    // Verb matching is exact and case-sensitive std::string comparison, so "Mayor" falls through
    // to the unknown-report error.
    if (args[0] == "mayor") return runLedgerReport(args, err);
    if (args[0] == "plan") return runChartListingReport(args, err);
    if (args[0] == "sumas") return runTrialBalanceReport(args, err);
    if (args[0] == "balance") return runBalanceReport(args, err);
    // Both words reach the same runner, with the chosen word still first in args.
    if (args[0] == "diario" || args[0] == "copiativo") return runJournalBookReport(args, err);
    if (args[0] == "control") return runBalancingControlReport(args, err);
    // ajustado and planilla parse the same arguments and differ only in the report they build and
    // hand off.
    if (args[0] == "ajustado") return runAdjustedReport(args, err);
    if (args[0] == "planilla") return runAdjustmentPaperReport(args, err);
    if (args[0] == "convertido") return runConvertedReport(args, err);
    if (args[0] == "cotizaciones") return runRateListingReport(args, err);
    if (args[0] == "resultados") return runIncomeStatementReport(args, err);
    // The message repeats the word given; for example, "report libro" reports "Informe
    // desconocido: libro" together with the usage.
    usageError(kSyntax, "Informe desconocido: " + args[0], err);
    return kExitFailure;
}

} // namespace

const Command& reportCommand() {
    // The description repeats the verbs that run dispatches, so a verb added to run also belongs
    // in this list and in kReportUsage.
    static const Command command{
        "report",
        "emite un informe (mayor, plan, sumas, balance, diario, copiativo, control, ajustado, "
        "planilla, convertido, cotizaciones, resultados) en un archivo",
        kReportUsage, &run};
    return command;
}

namespace {
// Being in an unnamed namespace gives this object internal linkage, so its name cannot clash with
// another file's registration.
const CommandRegistration kRegistration(reportCommand());
} // namespace

} // namespace zorv::cli
