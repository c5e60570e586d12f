// `zorv-cli upgrade`: brings an exercise database to the current structure with the
// start-up's schema upgrade, for support staff and scripts.
#include "cli/command.h"
#include "cli/console_interaction.h"
#include "cli/open_database.h"
#include "core/db/schema_upgrade.h"

#include <memory>
#include <optional>
#include <ostream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli upgrade (--exercise NOMBRE | --db ARCHIVO) [OPCIONES]\n"
    "\n"
    "Actualiza la estructura de la base de datos de un ejercicio, como al iniciar el\n"
    "programa. Muestra cada sentencia ejecutada; nada cuando la estructura ya está al día.\n"
    "El primer error detiene la actualización (estado de salida 2) y se informa en la\n"
    "salida de errores.\n";

const CommandSyntax kSyntax{CommandTarget::Exercise, true, {}, {}, kUsage};

int upgrade(const CommandArgs& a, std::ostream& out, std::ostream& err) {
    const std::unique_ptr<jet::Database> db = openDatabase(a, err);
    if (!db) return kExitFailure;
    ConsoleInteraction ui(err);
    const UpgradeResult result = upgradeSchema(*db, ui);
    for (const std::string& sql : result.executed)
        out << sql << "\n";
    if (!result.failure) return kExitOk;
    err << "La actualización se detuvo en el paso " << result.failure->step << " (error "
        << result.failure->error.number() << ").\n";
    return kExitFailure;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        printUsage(kSyntax, out);
        return kExitOk;
    }
    auto options = parseOptionsOnly(args, kSyntax, err);
    return options ? upgrade(*options, out, err) : kExitFailure;
}

} // namespace

const Command& upgradeCommand() {
    static const Command command{"upgrade", "actualiza la estructura de un ejercicio", kUsage,
                                 &run};
    return command;
}

const CommandRegistration kRegistration(upgradeCommand());

} // namespace zorv::cli
