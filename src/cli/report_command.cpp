// `zorv-cli report`: a report of an exercise of the data directory rendered to a file
// without a window. The reports live beside it (report_ledger.cpp, report_chart_listing.cpp)
// on the shared part in report_run.
#include "cli/command.h"
#include "cli/report_run.h"

#include <ostream>

namespace zorv::cli {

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
    "Los diseños se toman de la carpeta de datos de --home también con --db. Estado de\n"
    "salida 0 si se escribió el archivo, 2 si no.\n";

const CommandSyntax kSyntax{CommandTarget::Exercise, true, {}, {}, kReportUsage};

namespace {

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || asksForHelp(args)) {
        printUsage(kSyntax, args.empty() ? err : out);
        return args.empty() ? kExitFailure : kExitOk;
    }
    if (args[0] == "mayor") return runLedgerReport(args, err);
    if (args[0] == "plan") return runChartListingReport(args, err);
    usageError(kSyntax, "Informe desconocido: " + args[0], err);
    return kExitFailure;
}

} // namespace

const Command& reportCommand() {
    static const Command command{"report", "emite un informe (mayor, plan) en un archivo",
                                 kReportUsage, &run};
    return command;
}

namespace {
const CommandRegistration kRegistration(reportCommand());
} // namespace

} // namespace zorv::cli
