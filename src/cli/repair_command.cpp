// `zorv-cli repair`: repairs an exercise database (never in place, the original kept beside
// it) and prints what was found and recovered, for support staff and scripts.
#include "cli/command.h"
#include "cli/open_database.h"
#include "core/db/exercise_schema.h"
#include "jet/error.h"
#include "jet/repair.h"

#include <optional>
#include <ostream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli repair (--exercise NOMBRE | --db ARCHIVO) [OPCIONES]\n"
    "\n"
    "Repara la base de datos ARCHIVO, que nadie debe tener abierta. Nunca la modifica: una\n"
    "base sana se reescribe limpia; de una dañada se recupera todo lo legible en un archivo\n"
    "nuevo. El resultado ocupa el lugar del original, que se conserva al lado como\n"
    "ARCHIVO.bak.mdb. Muestra lo encontrado y los asientos perdidos o que no balancean.\n"
    "La definición de una tabla dañada se toma de la estructura actual del ejercicio.\n"
    "Un error se informa en la salida de errores, con estado de salida 2.\n";

const CommandSyntax kSyntax{CommandTarget::Exercise, true, {}, {}, kUsage};

jet::RepairOptions exerciseStructure() {
    jet::RepairOptions options;
    for (std::string_view sql : exerciseSchemaStatements())
        options.schema.emplace_back(sql);
    return options;
}

int repair(const CommandArgs& a, std::ostream& out, std::ostream& err) {
    const auto password = resolvePassword(a, err);
    if (!password) return kExitFailure;
    try {
        const jet::RepairReport report =
            jet::repairDatabase(databaseFile(a), *password, exerciseStructure());
        out << report.summary << "\n";
        return kExitOk;
    } catch (const jet::Error& e) {
        reportError(e, err);
        return kExitFailure;
    }
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        printUsage(kSyntax, out);
        return kExitOk;
    }
    auto arguments = parseOptionsOnly(args, kSyntax, err);
    return arguments ? repair(*arguments, out, err) : kExitFailure;
}

} // namespace

const Command& repairCommand() {
    static const Command command{"repair", "repara una base de datos dañada", kUsage, &run};
    return command;
}

const CommandRegistration kRegistration(repairCommand());

} // namespace zorv::cli
