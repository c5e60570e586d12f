// `zorv-cli rate`: the exchange rates of an exercise (Cotizaciones): list, add, delete.
#include "cli/master_data_cli.h"
#include "core/common/formats.h"
#include "core/currency/exchange_rates.h"

#include <ostream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli rate ACCIÓN (--exercise NOMBRE | --db ARCHIVO) [OPCIONES]\n"
    "\n"
    "Acciones:\n"
    "  list                 las cotizaciones en orden de fecha: fecha y la cotización de\n"
    "                       cada moneda (en blanco si no tiene), separadas por tabuladores\n"
    "  add FECHA [--moneda1 VALOR] ... [--moneda5 VALOR]\n"
    "                       agrega las cotizaciones de una fecha (dd/mm/aaaa): cuántas\n"
    "                       unidades de la moneda corriente vale una de esa moneda\n"
    "  delete FECHA         elimina las cotizaciones de esa fecha\n"
    "\n"
    "Estado de salida 0 si la operación se hizo, 2 si no.\n";

// Only the --monedaN options take values, and problemOf allows them only with add.
const MasterDataSyntax kSyntax{{"list", "add", "delete"},
                               {CommandTarget::Exercise,
                                true,
                                {"--moneda1", "--moneda2", "--moneda3", "--moneda4", "--moneda5"},
                                {},
                                kUsage}};

// One list line: the date, then for each currency a tab and its rate. A currency without a rate
// leaves an empty field, so each column stays tied to its currency number.
std::string rowText(const RateRow& row) {
    std::string line = formatDate(row.date).toStdString();
    for (const auto& rate : row.rates)
        line += '\t' + (rate ? formatAmount(*rate, 4).toStdString() : std::string());
    return line;
}

int refuse(ConsoleInteraction& ui, const QString& message) {
    ui.message(message, Icon::Warning);
    return kExitFailure;
}

int addRow(ExchangeRates& rates, const MasterDataArgs& a, const jet::DateTime& date,
           ConsoleInteraction& ui) {
    // Starts with no rates; only the currencies given with --monedaN get one.
    RateRow row{date, {}};
    for (int i = 0; i < kCurrencyCount; ++i) {
        // Options are looked up by number, --moneda1 for slot 0. Absent options are skipped, so
        // 'add dd/mm/aaaa --moneda3 1,5' fills only slot 2.
        const auto text = a.value("--moneda" + std::to_string(i + 1));
        if (!text) continue;
        // parseRate gives nothing for text it rejects, reported below as not a number above zero.
        // The first bad currency stops the add before anything is written.
        row.rates[std::size_t(i)] = parseRate(*text);
        if (!row.rates[std::size_t(i)])
            return refuse(ui, QStringLiteral("La cotización de la moneda %1 debe ser un número "
                                             "mayor que cero")
                                  .arg(i + 1));
    }
    // add returns a message when it refuses the row and nothing when the row was added.
    if (const auto refused = rates.add(row)) return refuse(ui, *refused);
    return kExitOk;
}

int runAction(const MasterDataArgs& a, jet::Database& db, ConsoleInteraction& ui, std::ostream& out,
              std::ostream&) {
    ExchangeRates rates(db, ui);
    // list needs no date; rows are printed in the order list returns them.
    if (a.action == "list") {
        for (const RateRow& row : rates.list())
            out << rowText(row) << '\n';
        return kExitOk;
    }
    // add and delete both start from the date word; a date that does not parse is refused before
    // the rates are touched.
    const auto date = parseDate(a.words[0]);
    if (!date) return refuse(ui, QStringLiteral("La fecha es incorrecta"));
    if (a.action == "add") return addRow(rates, a, *date, ui);
    // Only delete remains here, since the action set was checked on parsing. Deleting a date with
    // no rates is a refusal with failure status.
    if (!rates.remove(*date))
        return refuse(ui, QStringLiteral("No hay cotizaciones con fecha ") + formatDate(*date));
    return kExitOk;
}

// list takes no word, while add and delete take exactly one date. Any --monedaN value outside add
// is refused, so 'delete dd/mm/aaaa --moneda1 2' is a usage error.
std::optional<std::string> problemOf(const MasterDataArgs& a) {
    const std::size_t needed = a.action == "list" ? 0 : 1;
    if (a.words.size() != needed || (a.action != "add" && !a.values.empty()))
        return "Argumentos no válidos para '" + a.action + "'.";
    return std::nullopt;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return runMasterDataCommand(args, kSyntax, &problemOf, &runAction, out, err);
}

} // namespace

const Command& rateCommand() {
    static const Command command{"rate", "lista, agrega o elimina cotizaciones de monedas", kUsage,
                                 &run};
    return command;
}

// Registers the command with main's registry during static initialization, the same way as the
// other commands.
const CommandRegistration kRateRegistration(rateCommand());

} // namespace zorv::cli
