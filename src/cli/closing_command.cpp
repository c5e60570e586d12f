// `zorv-cli closing generate`: the closing entry 9999999 of an exercise, as the window
// "Asiento de Cierre de Ejercicio" generates it.
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/console_interaction.h"
#include "cli/open_database.h"
#include "cli/year_end_run.h"
#include "core/yearend/closing_entry.h"

#include <memory>
#include <ostream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli closing generate --type CODIGO [--agrupados] (--exercise NOMBRE | --db "
    "ARCHIVO)\n"
    "\n"
    "Genera el asiento de cierre 9999999: un renglón por cuenta con saldo, del lado\n"
    "contrario, con el tipo de comprobante CODIGO y fecha de cierre del ejercicio. Un asiento\n"
    "de cierre anterior se reemplaza en la misma transacción. Con --agrupados se toman sólo\n"
    "los asientos agrupadores; sin él, sólo los demás. Ejecutar el comando es la confirmación.\n"
    "No genera nada si hay renglones en cuentas que no existen en el plan (los lista) o si\n"
    "los saldos no balancean. Estado de salida 0 si se generó, 2 si no.\n";

const CommandSyntax kSyntax{CommandTarget::Exercise, true, {"--type"}, {"--agrupados"}, kUsage};

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        printUsage(kSyntax, out);
        return kExitOk;
    }
    const auto a = parseCommandArgs(args, kSyntax, err);
    if (!a) return kExitFailure;
    // Exactly one word, "generate", is accepted, and --type must be present. If --type is
    // repeated, value() hands back the last one given.
    if (a->words != std::vector<std::string>{"generate"} || !a->value("--type")) {
        usageError(kSyntax, "Falta la acción generate o el tipo de comprobante (--type).", err);
        return kExitFailure;
    }
    const std::unique_ptr<jet::Database> db = openDatabase(*a, err);
    if (!db) return kExitFailure;
    // The second argument is true, so every question that offers Yes is answered Yes and echoed to
    // `err`. Running the command is itself the confirmation, and the command takes no --yes flag.
    ConfirmingInteraction ui(err, true);
    ClosingEntry closing(*db, ui);
    // --type becomes the entry type code and --agrupados chooses grouping entries; run returns
    // whatever finishYearEnd makes of the generation's outcome, writing to `out` and `err`.
    return finishYearEnd(
        closing.generate(QString::fromStdString(*a->value("--type")), a->has("--agrupados")), out,
        err);
}

} // namespace

const Command& closingCommand() {
    static const Command command{"closing", "genera el asiento de cierre del ejercicio", kUsage,
                                 &run};
    return command;
}

// Built at namespace scope, as command.h asks, so the command is registered without touching any
// shared file.
const CommandRegistration kRegistration(closingCommand());

} // namespace zorv::cli
