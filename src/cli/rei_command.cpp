// `zorv-cli rei generate`: the R.E.I. entry 9999998 from the inflation adjustment of the
// period, written whole or not at all; its lines are printed.
#include "cli/adjusted_request.h"
#include "cli/master_data_cli.h"
#include "core/reports/rei_entry.h"

#include <ostream>

namespace zorv::cli {

namespace {

// Turns the generate action's options into an inflation-adjustment request for the exercise, asks
// the R.E.I. entry builder to generate the entry, and prints its lines. kSyntax tells
// runMasterDataCommand which action word, target, value options and flags are accepted, and
// problemOf rejects leftover words. runAction shows the builder's message through the console
// interaction and writes lines to out only for a generated entry. reiCommand builds the command
// object once, and the namespace-scope registration hands it over when this file's objects are
// initialised.
const char* const kUsage =
    "Uso: zorv-cli rei generate (--exercise NOMBRE | --db ARCHIVO) --anio AAAA [OPCIONES]\n"
    "\n"
    "Genera el asiento de R.E.I. (número 9999998) que lleva cada cuenta ajustable de su\n"
    "saldo registrado a su saldo ajustado por inflación, contra la cuenta R.E.I. de las\n"
    "opciones, con fecha del último día del período. Abarca todas las cuentas ajustables.\n"
    "  --mes N              mes del índice de cierre (1 a 12, por omisión 12)\n"
    "  --anio AAAA          año del índice de cierre\n"
    "  --desde, --hasta     período (por omisión el del ejercicio)\n"
    "  --apertura-diciembre el asiento de apertura se ajusta desde el índice de diciembre\n"
    "                       del año anterior\n"
    "\n"
    "Estado de salida 0 si se generó el asiento, 2 si no.\n";

// generate is the only action; --mes, --anio, --desde and --hasta take a value, while
// --apertura-diciembre is a bare flag.
const MasterDataSyntax kSyntax{{"generate"},
                               {CommandTarget::Exercise,
                                true,
                                {"--mes", "--anio", "--desde", "--hasta"},
                                {"--apertura-diciembre"},
                                kUsage}};

int runAction(const MasterDataArgs& a, jet::Database& db, ConsoleInteraction& ui, std::ostream& out,
              std::ostream& err) {
    // Absent options become empty strings, so defaults such as month 12 or the exercise's period
    // are left to adjustedRequestOf rather than filled in here.
    AdjustedArgs args;
    args.from = a.value("--desde").value_or(QString());
    args.to = a.value("--hasta").value_or(QString());
    args.month = a.value("--mes").value_or(QString());
    args.year = a.value("--anio").value_or(QString());
    args.openingFromDecember = a.has("--apertura-diciembre");
    // A request that cannot be built ends the run before ReiEntry is constructed, so nothing is
    // generated.
    const auto request = adjustedRequestOf(args, db, err);
    if (!request) return kExitFailure;
    const ReiResult r = ReiEntry(db, ui).generate(*request);
    // A cancelled run fails without showing a message; every other status shows its message first.
    if (r.status == ReiResult::Status::Cancelled) return kExitFailure;
    ui.message(r.message, r.icon);
    // Only a generated entry reaches the printing loop; any other status has already shown its
    // message and fails.
    if (r.status != ReiResult::Status::Generated) return kExitFailure;
    // One row per line: account, debit and credit in their string forms, separated by tabs.
    for (const WorkLine& line : r.lines)
        out << line.account.toStdString() << '\t' << line.debit.toStdString() << '\t'
            << line.credit.toStdString() << '\n';
    return kExitOk;
}

// Any positional word after the action makes the arguments invalid, and the message names the
// action; with no words there is no problem.
std::optional<std::string> problemOf(const MasterDataArgs& a) {
    if (!a.words.empty()) return "Argumentos no válidos para '" + a.action + "'.";
    return std::nullopt;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return runMasterDataCommand(args, kSyntax, &problemOf, &runAction, out, err);
}

} // namespace

const Command& reiCommand() {
    // A function-local static is built on the first call, and every later call returns that same
    // object.
    static const Command command{"rei", "genera el asiento de R.E.I. (9999998)", kUsage, &run};
    return command;
}

const CommandRegistration kReiRegistration(reiCommand());

} // namespace zorv::cli
