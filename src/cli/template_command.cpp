// `zorv-cli template`: writes a fresh empty exercise database, as Template.mdb holds it.
#include "cli/command.h"
#include "cli/open_database.h"
#include "core/common/values.h"
#include "core/db/exercise_schema.h"

#include <QString>

#include <ostream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli template ARCHIVO [OPCIONES]\n"
    "\n"
    "Crea en ARCHIVO (que no debe existir) la base de datos vacía de un ejercicio: todas\n"
    "las tablas, índices, la relación, las consultas guardadas y las provincias.\n";

const CommandSyntax kSyntax{CommandTarget::None, true, {}, {}, kUsage};

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        printUsage(kSyntax, out);
        return kExitOk;
    }
    const auto a = parseCommandArgs(args, kSyntax, err);
    if (!a) return kExitFailure;
    if (a->words.size() != 1) {
        usageError(kSyntax,
                   a->words.empty() ? "Falta el ARCHIVO." : "Argumento no válido: " + a->words[1],
                   err);
        return kExitFailure;
    }
    const auto password = resolvePassword(*a, err);
    if (!password) return kExitFailure;
    try {
        createExerciseDatabase(QString::fromStdString(a->words[0]),
                               QString::fromStdString(*password));
    } catch (const jet::Error& e) {
        reportError(e, err);
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace

const Command& templateCommand() {
    static const Command command{"template", "crea la base de datos vacía de un ejercicio", kUsage,
                                 &run};
    return command;
}

const CommandRegistration kRegistration(templateCommand());

} // namespace zorv::cli
