// `zorv-cli upgrade`: brings an exercise database to the current structure with the
// start-up's schema upgrade, for support staff and scripts.
#include "cli/command.h"
#include "cli/console_interaction.h"
#include "core/db/schema_upgrade.h"
#include "jet/error.h"

#include <memory>
#include <optional>
#include <ostream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli upgrade --db ARCHIVO [--password CLAVE]\n"
    "\n"
    "Actualiza la estructura de la base de datos de un ejercicio, como al iniciar el\n"
    "programa. Muestra cada sentencia ejecutada; nada cuando la estructura ya está al día.\n"
    "El primer error detiene la actualización (estado de salida 2) y se informa en la\n"
    "salida de errores.\n"
    "\n"
    "  --db ARCHIVO       la base de datos\n"
    "  --password CLAVE   su contraseña (por omisión ZORV_DB_PASSWORD o la configurada)\n";

struct UpgradeOptions {
    std::string database;
    std::string password = defaultDatabasePassword();
};

std::optional<UpgradeOptions> parse(const std::vector<std::string>& args, std::ostream& err) {
    UpgradeOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--db" && hasValue) {
            o.database = args[++i];
        } else if (args[i] == "--password" && hasValue) {
            o.password = args[++i];
        } else {
            err << "Argumento no válido: " << args[i] << "\n\n" << kUsage;
            return std::nullopt;
        }
    }
    if (o.database.empty()) {
        err << "Falta --db ARCHIVO.\n\n" << kUsage;
        return std::nullopt;
    }
    return o;
}

int upgrade(const UpgradeOptions& o, std::ostream& out, std::ostream& err) {
    std::unique_ptr<jet::Database> db;
    try {
        db = jet::Database::open(o.database, {.password = o.password});
    } catch (const jet::Error& e) {
        err << "Error " << e.number() << ": " << e.description() << "\n";
        return kExitFailure;
    }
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
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return kExitOk;
    }
    auto options = parse(args, err);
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
