// `zorv-cli repair`: repairs an exercise database (never in place, the original kept aside)
// and prints what was found, recovered and moved out, for support staff and scripts.
#include "cli/command.h"
#include "cli/open_database.h"
#include "core/manager/exercise_repair.h"

#include <exception>
#include <optional>
#include <ostream>

namespace zorv::cli {

namespace {

// Resolves the password, repairs the exercise database file and reports the outcome on the two
// streams. When the repair call returns, its summary goes to out, and success then depends only on
// how many problems remainingProblems still finds in the returned report. That count is written to
// err when it is not zero. Any std::exception thrown while repairing becomes an error message and
// a failure status. Help is answered before options are parsed.
const char* const kUsage =
    "Uso: zorv-cli repair (--exercise NOMBRE | --db ARCHIVO) [OPCIONES]\n"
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
    "Estado de salida 0 sólo si el libro reparado no tiene problemas; 2 si la revisión\n"
    "del libro aún encuentra alguno (dicho también en la salida de errores) o si no se pudo\n"
    "reparar (el error en la salida de errores).\n";

// Exercise target, with no value options or flags specific to this command.
const CommandSyntax kSyntax{CommandTarget::Exercise, true, {}, {}, kUsage};

int repair(const CommandArgs& a, std::ostream& out, std::ostream& err) {
    // The password is resolved before the try block; if that fails, the file is never touched.
    const auto password = resolvePassword(a, err);
    if (!password) return kExitFailure;
    try {
        const jet::RepairReport report = repairExercise(QString::fromStdString(databaseFile(a)),
                                                        QString::fromStdString(*password));
        out << report.summary << "\n";
        // A repair that completes can still fail the run. For example, 3 remaining problems print
        // the summary on out, then the count 3 on err, and the status is failure.
        const std::size_t remaining = remainingProblems(report).size();
        if (remaining == 0) return kExitOk;
        err << "La revisión del libro encontró " << remaining
            << " problema(s) que la reparación no pudo resolver.\n";
        return kExitFailure;
    } catch (const std::exception& e) { // jet::Error, or a failure of the file system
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
    // A parse failure returns failure without attempting any repair.
    return arguments ? repair(*arguments, out, err) : kExitFailure;
}

} // namespace

const Command& repairCommand() {
    static const Command command{"repair", "repara una base de datos dañada", kUsage, &run};
    return command;
}

const CommandRegistration kRegistration(repairCommand());

} // namespace zorv::cli
