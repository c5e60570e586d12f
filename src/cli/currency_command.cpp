// `zorv-cli currency`: the five currencies of an exercise (Monedas): list them, name one.
#include "cli/master_data_cli.h"
#include "core/currency/currencies.h"

#include <ostream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli currency ACCIÓN (--exercise NOMBRE | --db ARCHIVO) [OPCIONES]\n"
    "\n"
    "Acciones:\n"
    "  list                 las cinco monedas, una por línea: número y nombre; la 1 es la\n"
    "                       moneda corriente, en la que se registran los movimientos\n"
    "  set N [NOMBRE]       nombra la moneda N (1 a 5), hasta 13 caracteres; sin NOMBRE\n"
    "                       la deja libre\n"
    "\n"
    "Estado de salida 0 si la operación se hizo, 2 si no.\n";

// Two actions, list and set, on an exercise (--exercise or --db) with the password options.
const MasterDataSyntax kSyntax{{"list", "set"}, {CommandTarget::Exercise, true, {}, {}, kUsage}};

int runAction(const MasterDataArgs& a, jet::Database& db, ConsoleInteraction& ui, std::ostream& out,
              std::ostream& err) {
    Currencies currencies(db, ui);
    CurrencyNames names = currencies.names();
    if (a.action == "list") {
        // All kCurrencyCount slots are printed numbered from 1, including slots whose name is
        // empty.
        for (int i = 0; i < kCurrencyCount; ++i)
            out << i + 1 << '\t' << names[std::size_t(i)].toStdString() << '\n';
        return kExitOk;
    }
    bool number = false;
    // For set, problemOf accepts only one or two words, so words[0] is the slot number as typed.
    const int slot = a.words[0].toInt(&number);
    // For example, "6", "0" or "x" are refused with the usage; the range is 1 to kCurrencyCount.
    if (!number || slot < 1 || slot > kCurrencyCount) {
        usageError(kSyntax.command, "El número de moneda debe ser de 1 a 5.", err);
        return kExitFailure;
    }
    // Only the chosen slot changes, and the others are saved back as read. The name is trimmed ("
    // Dólar " becomes "Dólar"), and a missing name leaves the slot empty.
    names[std::size_t(slot - 1)] = a.words.size() > 1 ? a.words[1].trimmed() : QString();
    // save() returns a refusal when it does not save; that is shown as a warning and gives exit
    // status 2.
    if (const auto refused = currencies.save(names)) {
        ui.message(refused->message, Icon::Warning);
        return kExitFailure;
    }
    return kExitOk;
}

std::optional<std::string> problemOf(const MasterDataArgs& a) {
    // list takes no words; set takes the number and an optional name.
    const bool ok = a.action == "list" ? a.words.empty() : !a.words.empty() && a.words.size() <= 2;
    if (!ok) return "Argumentos no válidos para '" + a.action + "'.";
    return std::nullopt;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return runMasterDataCommand(args, kSyntax, &problemOf, &runAction, out, err);
}

} // namespace

const Command& currencyCommand() {
    static const Command command{"currency", "lista o nombra las monedas del ejercicio", kUsage,
                                 &run};
    return command;
}

const CommandRegistration kCurrencyRegistration(currencyCommand());

} // namespace zorv::cli
