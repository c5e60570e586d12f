// `zorv-cli options`: the options of an exercise (the row of Opciones) as the Options
// window shows them, and changing one of them with the window's checks.
#include "cli/command.h"
#include "cli/console_interaction.h"
#include "cli/open_database.h"
#include "core/options/options_service.h"

#include <QString>

#include <memory>
#include <optional>
#include <ostream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli options ACCIÓN (--exercise NOMBRE | --db ARCHIVO) [OPCIONES]\n"
    "\n"
    "Acciones:\n"
    "  show               muestra las opciones, una por línea: NOMBRE=VALOR\n"
    "  set NOMBRE VALOR [NOMBRE VALOR ...]\n"
    "                     cambia opciones (EjerFecha1, EjerFecha2, RazonSocial, CUIT,\n"
    "                     Domicilio, Localidad, Provincia, CodPostal, AsiAper, CuentaAper,\n"
    "                     REI, ADC, ZorvPath, CtaCaja ... CtaMonedaExt) con los controles\n"
    "                     de la ventana Opciones, y las guarda si todas son válidas; un\n"
    "                     CUIT vacío (\"\") queda sin cargar\n"
    "\n"
    "Los cambios rigen desde la próxima vez que se abra el ejercicio. Estado de salida 0 si\n"
    "la operación se hizo, 2 si no (el motivo va a la salida de errores).\n";

// Takes no options of its own; the action and its NAME VALUE pairs arrive as plain words.
const CommandSyntax kSyntax{CommandTarget::Exercise, true, {}, {}, kUsage};

// Accepts show alone, or set followed by one or more NAME VALUE pairs. 'set CUIT ""' has 3 words
// and passes; 'set CUIT' (2 words) and 'set A 1 B' (4 words) both fail.
bool validAction(const std::vector<std::string>& action) {
    if (action.size() == 1 && action[0] == "show") return true;
    return action.size() >= 3 && action.size() % 2 == 1 && action[0] == "set";
}

// The arguments, with the action ("show", or "set" NAME VALUE ...) in their words.
std::optional<CommandArgs> parse(const std::vector<std::string>& args, std::ostream& err) {
    // A failure already reported by parseCommandArgs passes through as nothing; only a parse that
    // succeeded is checked for its action.
    auto a = parseCommandArgs(args, kSyntax, err);
    if (a && !validAction(a->words)) {
        usageError(kSyntax, "Acción no válida.", err);
        return std::nullopt;
    }
    return a;
}

// If loading fails, the result is failure with nothing printed here; otherwise each name and value
// from optionColumns is printed as one NAME=VALUE line.
int show(OptionsService& service, std::ostream& out) {
    OptionsRecord record;
    if (!service.load(record)) return kExitFailure;
    for (const auto& [name, value] : optionColumns(record))
        out << name.toStdString() << '=' << value.toStdString() << '\n';
    return kExitOk;
}

// Sets every NAME VALUE pair after "set", then saves once: all or nothing.
int set(OptionsService& service, const std::vector<std::string>& pairs, std::ostream& err) {
    OptionsRecord record;
    if (!service.load(record)) return kExitFailure;
    // Pairs are applied in order to one in-memory record, stopping at the first problem; for 'set
    // A 1 B 2' i takes the values 1 and 3.
    std::optional<OptionsProblem> problem;
    for (std::size_t i = 1; i + 1 < pairs.size() && !problem; i += 2)
        problem = service.setOption(record, QString::fromStdString(pairs[i]),
                                    QString::fromStdString(pairs[i + 1]));
    // save runs only if every pair was accepted, and it may fill problem itself. Only Saved counts
    // as done, and the restart notice then goes to err.
    if (!problem && service.save(record, &problem) == OptionsService::SaveResult::Saved) {
        err << kRestartMessage.toStdString() << '\n';
        return kExitOk;
    }
    // A save that fails without filling problem gives failure with no warning printed here.
    if (problem) err << "Aviso: " << problem->message.toStdString() << '\n';
    return kExitFailure;
}

int runOptions(const CommandArgs& a, std::ostream& out, std::ostream& err) {
    const std::unique_ptr<jet::Database> db = openDatabase(a, err);
    if (!db) return kExitFailure;
    ConsoleInteraction ui(err);
    OptionsService service(*db, ui);
    // parse has guaranteed that words[0] is show or set, so anything other than show is set.
    if (a.words[0] == "show") return show(service, out);
    return set(service, a.words, err);
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        printUsage(kSyntax, out);
        return kExitOk;
    }
    const auto parsed = parse(args, err);
    return parsed ? runOptions(*parsed, out, err) : kExitFailure;
}

} // namespace

const Command& optionsCommand() {
    static const Command command{"options", "muestra o cambia las opciones de un ejercicio", kUsage,
                                 &run};
    return command;
}

const CommandRegistration kRegistration(optionsCommand());

} // namespace zorv::cli
