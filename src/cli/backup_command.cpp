// `zorv-cli backup`: the exercise compressed into CARPETA/<ejercicio>.zip from a consistent
// snapshot, while others may keep working on it.
#include "cli/backup_target.h"
#include "cli/command.h"
#include "cli/console_interaction.h"
#include "core/backup/exercise_backup.h"

#include <ostream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli backup (--exercise NOMBRE | --db ARCHIVO) --to CARPETA [--overwrite]\n"
    "                     [OPCIONES]\n"
    "\n"
    "Guarda el ejercicio en el archivo ZIP CARPETA/NOMBRE.zip, que contiene la base de\n"
    "datos con su nombre de archivo. La copia se toma completa y coherente aunque otros\n"
    "usuarios estén grabando asientos. Un backup anterior del mismo ejercicio en la misma\n"
    "carpeta sólo se reemplaza con --overwrite, y sólo cuando el nuevo está completo y\n"
    "verificado: si falla o falta lugar en el disco, el anterior queda como estaba.\n"
    "\n"
    "  --to CARPETA    la carpeta donde se guarda el backup (debe existir)\n"
    "  --overwrite     reemplaza un backup anterior del ejercicio en esa carpeta\n";

const CommandSyntax kSyntax{CommandTarget::Exercise, true, {"--to"}, {"--overwrite"}, kUsage};

int backup(const CommandArgs& a, std::ostream& err) {
    const auto folder = folderOption(a, kSyntax, "--to", err);
    if (!folder) return kExitFailure;
    const auto target = backupTarget(a, err);
    if (!target) return kExitFailure;
    ConsoleInteraction ui(err);
    return exitStatusOf(ExerciseBackup(ui).backup(
        {target->name, target->databasePath, target->password, *folder, a.has("--overwrite")},
        ui.progress()));
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        printUsage(kSyntax, out);
        return kExitOk;
    }
    const auto arguments = parseOptionsOnly(args, kSyntax, err);
    return arguments ? backup(*arguments, err) : kExitFailure;
}

} // namespace

const Command& backupCommand() {
    static const Command command{"backup", "guarda un ejercicio en un archivo ZIP", kUsage, &run};
    return command;
}

const CommandRegistration kRegistration(backupCommand());

} // namespace zorv::cli
