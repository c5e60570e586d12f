// `zorv-cli exercise`: the exercise files of the data directory, as the exercise-database
// window handles them: list, add (empty, inheriting, or on the model chart), rename, delete
// and repair.
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/console_interaction.h"
#include "core/common/scripted_interaction.h"
#include "core/manager/exercise_manager.h"
#include "core/model_chart/model_chart.h"

#include <QString>

#include <optional>
#include <ostream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli exercise ACCIÓN [--yes] [OPCIONES]\n"
    "\n"
    "Acciones:\n"
    "  list                       lista los ejercicios, uno por línea\n"
    "  add NOMBRE [--inherit DE | --model]\n"
    "                             agrega un ejercicio vacío, copia de DE sin sus asientos,\n"
    "                             o con el Plan de cuentas modelo (S.R.L. / S.A.) y sus\n"
    "                             cuentas especiales en las opciones\n"
    "  rename VIEJO NUEVO         cambia el nombre de un ejercicio\n"
    "  delete NOMBRE              elimina un ejercicio (pide --yes)\n"
    "  repair NOMBRE              repara la base de datos de un ejercicio (pide --yes)\n"
    "\n"
    "  --yes                    responde que sí a las preguntas de confirmación\n"
    "\n"
    "Los mensajes se escriben en la salida de errores. Un ejercicio abierto en cualquier\n"
    "computadora no se elimina, no se renombra ni se reemplaza. Estado de salida 0 si la\n"
    "operación se hizo, 2 si no.\n";

// Runs against the data directory rather than one exercise. --inherit takes a value, while --yes
// and --model are plain flags.
const CommandSyntax kSyntax{CommandTarget::Home, true, {"--inherit"}, {"--yes", "--model"}, kUsage};

// The arguments, with the action and the exercise names in their words.
struct ExerciseArgs {
    std::string action;
    // The words after the action, in order; rename reads the old name from the first and the new
    // name from the second.
    std::vector<QString> names;
    std::optional<QString> inheritFrom;
    // The full parsed arguments, kept so that resolvePassword and dataDirectory can read them
    // later.
    CommandArgs shared;
    bool yes = false;
    bool model = false;
};

// rename needs two names, list none, and every other action one, including unknown actions, which
// isAction rejects anyway.
std::size_t namesNeeded(const std::string& action) {
    if (action == "list") return 0;
    if (action == "rename") return 2;
    return 1;
}

bool isAction(const std::string& action) {
    return action == "list" || action == "add" || action == "rename" || action == "delete" ||
           action == "repair";
}

// The first word is the action and the rest are names; with no words at all the action stays
// empty, and isAction refuses it.
std::optional<ExerciseArgs> parse(const std::vector<std::string>& args, std::ostream& err) {
    auto parsed = parseCommandArgs(args, kSyntax, err);
    if (!parsed) return std::nullopt;
    ExerciseArgs a;
    if (!parsed->words.empty()) a.action = parsed->words.front();
    for (std::size_t i = 1; i < parsed->words.size(); ++i)
        a.names.push_back(QString::fromStdString(parsed->words[i]));
    if (const auto from = parsed->value("--inherit")) a.inheritFrom = QString::fromStdString(*from);
    a.yes = parsed->has("--yes");
    a.model = parsed->has("--model");
    // Moved only after every value has been read from `parsed`, which is not used again.
    a.shared = std::move(*parsed);
    // Refuses an unknown action, a wrong number of names, --inherit or --model on any action but
    // add, and both of them together, as in "add X --inherit A --model".
    if (!isAction(a.action) || a.names.size() != namesNeeded(a.action) ||
        ((a.inheritFrom || a.model) && a.action != "add") || (a.inheritFrom && a.model)) {
        usageError(kSyntax, "Acción o argumentos no válidos.", err);
        return std::nullopt;
    }
    return a;
}

// Only Done gives exit status 0; every other outcome gives 2.
int statusOf(ManagerOutcome outcome) {
    return outcome == ManagerOutcome::Done ? kExitOk : kExitFailure;
}

// The model chart goes into the exercise just added; when it cannot, the exercise stays
// with an empty chart (the load is all or nothing) and the reason is said.
int addModelChart(ExerciseManager& manager, const QString& name, const QString& password,
                  Interaction& ui) {
    // Loads the chart into the database file of the exercise just added, with the same password;
    // no problem returned means it loaded.
    const auto problem = loadModelChartInto(manager.databasePath(name), password, ui);
    if (!problem) return kExitOk;
    ui.message(QStringLiteral("El ejercicio %1 quedó con el plan de cuentas vacío: %2")
                   .arg(name.trimmed(), *problem),
               Icon::Warning);
    return kExitFailure;
}

int addExercise(ExerciseManager& manager, const ExerciseArgs& a, const QString& password,
                Interaction& ui) {
    const QString& name = a.names[0];
    // The exercise is added first. If that fails, neither the model chart nor inheritance is
    // tried.
    const ManagerOutcome added = manager.add(name);
    if (added != ManagerOutcome::Done) return statusOf(added);
    if (a.model) return addModelChart(manager, name, password, ui);
    if (!a.inheritFrom) return kExitOk;
    // Copies from the --inherit exercise into the one just added; a plain add with neither option
    // ends at the line before this.
    return statusOf(manager.inherit(*a.inheritFrom, name));
}

int runAction(const ExerciseArgs& a, std::ostream& out, std::ostream& err) {
    // The password is resolved before any action, list included; without it nothing runs and the
    // status is 2.
    const auto password = resolvePassword(a.shared, err);
    if (!password) return kExitFailure;
    // Confirmation questions are answered yes only when --yes was given.
    ConfirmingInteraction ui(err, a.yes);
    ExerciseManager manager({dataDirectory(a.shared), QString::fromStdString(*password), {}}, ui);
    if (a.action == "list") {
        for (const QString& name : manager.list())
            out << name.toStdString() << "\n";
        return kExitOk;
    }
    if (a.action == "add") return addExercise(manager, a, QString::fromStdString(*password), ui);
    if (a.action == "rename") return statusOf(manager.rename(a.names[0], a.names[1]));
    if (a.action == "delete") return statusOf(manager.remove(a.names[0]));
    // Only repair is left here, because parse admits just five actions.
    return statusOf(manager.repair(a.names[0]));
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        printUsage(kSyntax, out);
        return kExitOk;
    }
    const auto parsed = parse(args, err);
    if (!parsed) return kExitFailure;
    // delete and repair are refused without --yes before any file is opened, so they never stop to
    // ask a question.
    if ((parsed->action == "delete" || parsed->action == "repair") && !parsed->yes) {
        err << "'exercise " << parsed->action
            << "' pide confirmación: agregue --yes para hacerlo sin preguntar.\n";
        return kExitFailure;
    }
    return runAction(*parsed, out, err);
}

} // namespace

// Built once on first call; kRegistration below adds it to the command list during static
// initialization.
const Command& exerciseCommand() {
    static const Command command{"exercise", "lista, agrega, renombra, elimina o repara ejercicios",
                                 kUsage, &run};
    return command;
}

const CommandRegistration kRegistration(exerciseCommand());

} // namespace zorv::cli
