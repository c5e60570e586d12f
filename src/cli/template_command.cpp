// `zorv-cli template`: writes a fresh empty exercise database, as Template.mdb holds it.
#include "cli/command.h"
#include "core/db/exercise_schema.h"
#include "jet/error.h"

#include <QString>

#include <ostream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli template ARCHIVO [--password CLAVE]\n"
    "\n"
    "Crea en ARCHIVO (que no debe existir) la base de datos vacía de un ejercicio: todas\n"
    "las tablas, índices, la relación, las consultas guardadas y las provincias.\n"
    "\n"
    "  --password CLAVE   su contraseña (por omisión ZORV_DB_PASSWORD o la configurada)\n";

int usageError(std::ostream& err, const std::string& reason) {
    err << reason << "\n\n" << kUsage;
    return kExitFailure;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return kExitOk;
    }
    std::string file;
    std::string password = defaultDatabasePassword();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--password" && i + 1 < args.size())
            password = args[++i];
        else if (args[i].rfind("--", 0) == 0 || !file.empty())
            return usageError(err, "Argumento no válido: " + args[i]);
        else
            file = args[i];
    }
    if (file.empty()) return usageError(err, "Falta el ARCHIVO.");
    try {
        createExerciseDatabase(QString::fromStdString(file), QString::fromStdString(password));
    } catch (const jet::Error& e) {
        err << "Error " << e.number() << ": " << e.description() << "\n";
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
