// `zorv-cli repair`: repairs an exercise database (never in place, the original kept aside)
// and prints what was found, recovered and moved out, for support staff and scripts.
#include "cli/command.h"
#include "core/manager/exercise_repair.h"
#include "jet/error.h"

#include <optional>
#include <ostream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli repair --db ARCHIVO [--password CLAVE]\n"
    "\n"
    "Repara la base de datos ARCHIVO, que nadie debe tener abierta. Nunca la modifica: una\n"
    "base sana se reescribe limpia; de una dañada se recupera todo lo legible en un archivo\n"
    "nuevo. Cada dato se revisa: el que el daño dejó inservible queda vacío, y los asientos\n"
    "perdidos, incompletos o que no balancean salen del diario a las tablas\n"
    "Reparacion_Asientos y Reparacion_Renglones. Después se revisa el libro. El resultado\n"
    "ocupa el lugar del original, que se conserva con sus permisos en la carpeta\n"
    "Reparaciones, junto al archivo, con la fecha en el nombre. Muestra lo encontrado, los\n"
    "asientos quitados y lo que la revisión del libro aún encuentra.\n"
    "La definición de una tabla dañada se toma de la estructura actual del ejercicio.\n"
    "Un error se informa en la salida de errores, con estado de salida 2.\n"
    "\n"
    "  --db ARCHIVO       la base de datos\n"
    "  --password CLAVE   su contraseña (por omisión ZORV_DB_PASSWORD o la configurada)\n";

struct RepairArguments {
    std::string database;
    std::string password = defaultDatabasePassword();
};

std::optional<RepairArguments> parse(const std::vector<std::string>& args, std::ostream& err) {
    RepairArguments a;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--db" && hasValue) {
            a.database = args[++i];
        } else if (args[i] == "--password" && hasValue) {
            a.password = args[++i];
        } else {
            err << "Argumento no válido: " << args[i] << "\n\n" << kUsage;
            return std::nullopt;
        }
    }
    if (a.database.empty()) {
        err << "Falta --db ARCHIVO.\n\n" << kUsage;
        return std::nullopt;
    }
    return a;
}

int repair(const RepairArguments& a, std::ostream& out, std::ostream& err) {
    try {
        const jet::RepairReport report =
            repairExercise(QString::fromStdString(a.database), QString::fromStdString(a.password));
        out << report.summary << "\n";
        return kExitOk;
    } catch (const jet::Error& e) {
        err << "Error " << e.number() << ": " << e.description() << "\n";
        return kExitFailure;
    }
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return kExitOk;
    }
    auto arguments = parse(args, err);
    return arguments ? repair(*arguments, out, err) : kExitFailure;
}

} // namespace

const Command& repairCommand() {
    static const Command command{"repair", "repara una base de datos dañada", kUsage, &run};
    return command;
}

const CommandRegistration kRegistration(repairCommand());

} // namespace zorv::cli
