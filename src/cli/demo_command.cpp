// `zorv-cli demo`: creates the demo company "Distribuidora Demo S.R.L." (exercise
// DistribuidoraDemo2024) in the data directory, as "Ayuda › Crear empresa de demostración"
// does in the desktop program.
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/console_interaction.h"
#include "core/demo/demo_company.h"

#include <ostream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli demo [--home CARPETA]\n"
    "\n"
    "Crea la empresa de demostración \"Distribuidora Demo S.R.L.\", ejercicio 2024, con el\n"
    "nombre DistribuidoraDemo2024: el Plan de cuentas modelo, sus opciones, tipos de asiento\n"
    "con sus modelos, unos 130 asientos del año y los índices de inflación de 2023 y 2024.\n"
    "No reemplaza un ejercicio con ese nombre. Estado de salida 0 si la creó, 2 si no.\n";

// The Home target takes only --home and the password options, and parseOptionsOnly refuses any
// word.
const CommandSyntax kSyntax{CommandTarget::Home, true, {}, {}, kUsage};

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        printUsage(kSyntax, out);
        return kExitOk;
    }
    const auto parsed = parseOptionsOnly(args, kSyntax, err);
    if (!parsed) return kExitFailure;
    // The password is resolved before anything is created, so an unreadable --password-file stops
    // the command with exit status 2.
    const auto password = resolvePassword(*parsed, err);
    if (!password) return kExitFailure;
    ConsoleInteraction ui(err);
    // The manager works in the data directory of the --home folder (or ZORV_HOME or the program's
    // folder), with the resolved password; the third member is left default.
    ExerciseManager manager({dataDirectory(*parsed), QString::fromStdString(*password), {}}, ui);
    const DemoOutcome outcome = createDemoCompany(manager, ui);
    // A problem is printed even when the company was created; the exit status depends only on
    // `created`.
    if (!outcome.problem.isEmpty()) err << outcome.problem.toStdString() << "\n";
    if (!outcome.created) return kExitFailure;
    // On success the exercise name and the entry count reported by createDemoCompany go to `out`.
    out << "Empresa de demostración creada: " << kDemoExerciseName.toStdString() << " ("
        << outcome.entries << " asientos)\n";
    return kExitOk;
}

} // namespace

const Command& demoCommand() {
    static const Command command{"demo", "crea la empresa de demostración (ejercicio 2024)", kUsage,
                                 &run};
    return command;
}

const CommandRegistration kRegistration(demoCommand());

} // namespace zorv::cli
