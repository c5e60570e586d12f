// `zorv-cli restore`: the exercise replaced by the backup in CARPETA/<ejercicio>.zip, once
// the backup has proved whole, ours, with the right password and a sound book.
#include "cli/backup_target.h"
#include "cli/command.h"
#include "cli/console_interaction.h"
#include "core/backup/exercise_restore.h"

#include <ostream>

namespace zorv::cli {

namespace {

// Restores an exercise from its backup on the command line. run prints the usage when asked for
// help, and otherwise parses the options and calls restore. restore resolves the backup folder and
// the target exercise, then runs ExerciseRestore with an interaction whose confirmations depend on
// --yes. When the book review found problems, it lists them on standard output. The exit status
// follows the restore outcome. kRegistration registers the command during static initialisation.
const char* const kUsage =
    "Uso: zorv-cli restore (--exercise NOMBRE | --db ARCHIVO) --from CARPETA [--yes]\n"
    "                      [OPCIONES]\n"
    "\n"
    "Reemplaza el ejercicio por el backup CARPETA/NOMBRE.zip. Antes de tocar el ejercicio\n"
    "se extrae el backup junto a él y se verifica: el archivo ZIP íntegro, una base de\n"
    "datos de ejercicio con la contraseña de los ejercicios, y la revisión del libro sin\n"
    "problemas. Se rechaza mientras alguien tenga el ejercicio abierto. Si algo falla, el\n"
    "ejercicio queda como estaba. El archivo reemplazado se conserva junto al ejercicio\n"
    "como ARCHIVO.anterior-AAAAMMDD-HHMMSS (quedan los tres más recientes).\n"
    "\n"
    "  --from CARPETA  la carpeta que contiene el backup\n"
    "  --yes           confirma el reemplazo (sin él no se reemplaza nada)\n";

const CommandSyntax kSyntax{CommandTarget::Exercise, true, {"--from"}, {"--yes"}, kUsage};

int restore(const CommandArgs& a, std::ostream& out, std::ostream& err) {
    // The folder is checked before the target, so a missing --from is reported first.
    const auto folder = folderOption(a, kSyntax, "--from", err);
    if (!folder) return kExitFailure;
    const auto target = backupTarget(a, err);
    if (!target) return kExitFailure;
    ConfirmingInteraction ui(err, a.has("--yes"));
    const BackupResult result = ExerciseRestore(ui).restore(
        {target->name, target->databasePath, target->password, *folder}, ui.progress());
    // Review problems go to out, not err, and only when a review exists and is not clean.
    if (result.review && !result.review->clean()) {
        out << reviewHeading(*result.review).toStdString() << "\n";
        for (const BookProblem& problem : result.review->problems)
            out << problemText(problem).toStdString() << "\n";
    }
    // The status comes from the outcome alone, whether or not problems were listed.
    return exitStatusOf(result.outcome);
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Help is checked before parsing, so it works even next to invalid options.
    if (asksForHelp(args)) {
        printUsage(kSyntax, out);
        return kExitOk;
    }
    const auto arguments = parseOptionsOnly(args, kSyntax, err);
    return arguments ? restore(*arguments, out, err) : kExitFailure;
}

} // namespace

const Command& restoreCommand() {
    // A function-local static, built on first call, so the Command exists whenever kRegistration
    // is initialised.
    static const Command command{"restore", "reemplaza un ejercicio por su backup", kUsage, &run};
    return command;
}

const CommandRegistration kRegistration(restoreCommand());

} // namespace zorv::cli
