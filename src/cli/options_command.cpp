// `zorv-cli options`: the options of an exercise (the row of Opciones) as the Options
// window shows them, and changing one of them with the window's checks.
#include "cli/command.h"
#include "cli/console_interaction.h"
#include "core/options/options_service.h"
#include "jet/error.h"

#include <QString>

#include <memory>
#include <optional>
#include <ostream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli options --db ARCHIVO [--password CLAVE] ACCIÓN\n"
    "\n"
    "Acciones:\n"
    "  show               muestra las opciones, una por línea: NOMBRE=VALOR\n"
    "  set NOMBRE VALOR [NOMBRE VALOR ...]\n"
    "                     cambia opciones (EjerFecha1, EjerFecha2, CUIT, Domicilio,\n"
    "                     Localidad, Provincia, CodPostal, AsiAper, CuentaAper, REI, ADC,\n"
    "                     ZorvPath, CtaCaja ... CtaMonedaExt) con los controles de la\n"
    "                     ventana Opciones, y las guarda si todas son válidas\n"
    "\n"
    "  --db ARCHIVO       la base de datos del ejercicio\n"
    "  --password CLAVE   su contraseña (por omisión ZORV_DB_PASSWORD o la configurada)\n"
    "\n"
    "Los cambios rigen desde la próxima vez que se abra el ejercicio. Estado de salida 0 si\n"
    "la operación se hizo, 2 si no (el motivo va a la salida de errores).\n";

struct OptionsArgs {
    std::string database;
    std::string password = defaultDatabasePassword();
    std::vector<std::string> action; // "show", or "set" NAME VALUE ...
};

bool validAction(const std::vector<std::string>& action) {
    if (action.size() == 1 && action[0] == "show") return true;
    return action.size() >= 3 && action.size() % 2 == 1 && action[0] == "set";
}

std::optional<OptionsArgs> parse(const std::vector<std::string>& args, std::ostream& err) {
    OptionsArgs a;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--db" && hasValue)
            a.database = args[++i];
        else if (args[i] == "--password" && hasValue)
            a.password = args[++i];
        else
            a.action.push_back(args[i]);
    }
    if (a.database.empty() || !validAction(a.action)) {
        err << (a.database.empty() ? "Falta --db ARCHIVO.\n\n" : "Acción no válida.\n\n") << kUsage;
        return std::nullopt;
    }
    return a;
}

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
    std::optional<OptionsProblem> problem;
    for (std::size_t i = 1; i + 1 < pairs.size() && !problem; i += 2)
        problem = service.setOption(record, QString::fromStdString(pairs[i]),
                                    QString::fromStdString(pairs[i + 1]));
    if (!problem && service.save(record, &problem) == OptionsService::SaveResult::Saved) {
        err << kRestartMessage.toStdString() << '\n';
        return kExitOk;
    }
    if (problem) err << "Aviso: " << problem->message.toStdString() << '\n';
    return kExitFailure;
}

int runOptions(const OptionsArgs& a, std::ostream& out, std::ostream& err) {
    std::unique_ptr<jet::Database> db;
    try {
        db = jet::Database::open(a.database, {.password = a.password});
    } catch (const jet::Error& e) {
        err << "Error " << e.number() << ": " << e.description() << "\n";
        return kExitFailure;
    }
    ConsoleInteraction ui(err);
    OptionsService service(*db, ui);
    if (a.action[0] == "show") return show(service, out);
    return set(service, a.action, err);
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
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
