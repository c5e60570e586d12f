// `zorv-cli group`: generates grouping entries for a period or for each month of the
// exercise, and deletes them again, with the rules and messages of "Generar / Eliminar
// Asientos Agrupadores".
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/console_interaction.h"
#include "cli/open_database.h"
#include "core/common/formats.h"
#include "core/journal/grouping_entries.h"

#include <memory>
#include <ostream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli group ACCIÓN (--exercise NOMBRE | --db ARCHIVO) [OPCIONES]\n"
    "\n"
    "Acciones:\n"
    "  generate --from FECHA --to FECHA [--date FECHA] [--detail TEXTO]\n"
    "                      genera un asiento agrupador por tipo con los asientos libres\n"
    "                      del período, fechado --date (por omisión, --to)\n"
    "  generate --monthly  genera un asiento agrupador por tipo y por mes del ejercicio,\n"
    "                      fechado el último día del mes\n"
    "  delete --from FECHA --to FECHA --yes\n"
    "                      elimina los asientos agrupadores que tienen asientos del período\n"
    "                      (los asientos agrupados quedan, libres)\n"
    "\n"
    "  --type CÓDIGO       sólo el tipo de asiento agrupador CÓDIGO (por omisión, todos)\n"
    "\n"
    "Las fechas se escriben dd/mm/aaaa. Cada asiento generado se escribe con su número; un\n"
    "modelo que no balancea los asientos del período se informa y esos asientos quedan libres.\n"
    "Estado de salida 0 si todo se hizo, 2 si no.\n";

// Works on one exercise. --type, the dates and --detail take values, while --yes and --monthly are
// flags.
const CommandSyntax kSyntax{CommandTarget::Exercise,
                            true,
                            {"--type", "--from", "--to", "--date", "--detail"},
                            {"--yes", "--monthly"},
                            kUsage};

// generate false means delete; period stays default-built for --monthly, and an empty type means
// every grouping type.
struct GroupArgs {
    bool generate = true;
    bool monthly = false;
    GroupingPeriod period;
    QString type;
    CommandArgs shared;
};

// The date of `option`, `fallback` when it is absent; nothing, after saying so, when it is
// not a date.
std::optional<jet::DateTime> dateOption(const CommandArgs& a, const std::string& option,
                                        std::optional<jet::DateTime> fallback, std::ostream& err) {
    const auto text = a.value(option);
    // An absent option with no fallback is reported as missing and yields nothing. With a
    // fallback, that value is returned silently.
    if (!text) {
        if (!fallback) usageError(kSyntax, "Falta " + option + ".", err);
        return fallback;
    }
    // The text must parse as dd/mm/aaaa; otherwise the option and its text are reported and
    // nothing is returned.
    const auto date = parseDate(QString::fromStdString(*text));
    if (!date) usageError(kSyntax, "La fecha es incorrecta: " + option + " " + *text, err);
    return date;
}

std::optional<GroupArgs> parse(const std::vector<std::string>& args, std::ostream& err) {
    auto parsed = parseCommandArgs(args, kSyntax, err);
    if (!parsed) return std::nullopt;
    GroupArgs g;
    // Exactly one word is allowed. None or several leave the action empty, and it is refused as
    // invalid.
    const std::string action = parsed->words.size() == 1 ? parsed->words[0] : std::string();
    if (action != "generate" && action != "delete") {
        usageError(kSyntax, "Acción o argumentos no válidos.", err);
        return std::nullopt;
    }
    g.generate = action == "generate";
    g.monthly = parsed->has("--monthly");
    g.type = QString::fromStdString(parsed->value("--type").value_or(std::string()));
    if (g.monthly && !g.generate) {
        usageError(kSyntax, "--monthly es sólo para 'generate'.", err);
        return std::nullopt;
    }
    // delete needs --yes at parse time, so the interaction built later for a delete always answers
    // yes.
    if (!g.generate && !parsed->has("--yes")) {
        usageError(kSyntax,
                   "'group delete' pide confirmación: agregue --yes para hacerlo sin preguntar.",
                   err);
        return std::nullopt;
    }
    // --monthly skips the dates entirely, so --from, --to and --date given with it are ignored.
    // --date falls back to --to, so a period without --date is dated on its last day.
    if (!g.monthly) {
        const auto from = dateOption(*parsed, "--from", std::nullopt, err);
        if (!from) return std::nullopt;
        const auto to = dateOption(*parsed, "--to", std::nullopt, err);
        if (!to) return std::nullopt;
        const auto date = dateOption(*parsed, "--date", to, err);
        if (!date) return std::nullopt;
        g.period = {*from, *to, *date,
                    QString::fromStdString(parsed->value("--detail").value_or(std::string()))};
    }
    g.shared = std::move(*parsed);
    return g;
}

// Generated entry numbers go to standard output, one per line, and each refusal goes to the error
// stream as a warning. Success needs status Done and no refusals, so a run where one type's model
// did not balance returns 2 even if other entries were written.
int report(const GroupingOutcome& outcome, std::ostream& out, std::ostream& err) {
    for (qint64 number : outcome.generated)
        out << entryNumberText(number).toStdString() << "\n";
    for (const QString& refusal : outcome.refusals)
        err << "Aviso: " << refusal.toStdString() << "\n";
    using Status = GroupingOutcome::Status;
    if (outcome.status == Status::Cancelled) err << "Proceso interrumpido.\n";
    const bool done = outcome.status == Status::Done && outcome.refusals.empty();
    if (done) err << GroupingEntries::finishedMessage().toStdString() << "\n";
    return done ? kExitOk : kExitFailure;
}

int runGroup(const GroupArgs& g, std::ostream& out, std::ostream& err) {
    // openDatabase reports its own failure; the status is then 2.
    const std::unique_ptr<jet::Database> db = openDatabase(g.shared, err);
    if (!db) return kExitFailure;
    ConfirmingInteraction ui(err, g.shared.has("--yes"));
    GroupingEntries service(*db, ui);
    try {
        if (!g.generate) {
            // Deletion uses only the period's from and to dates and the type filter; the count is
            // printed only when the status is Done.
            const GroupingOutcome outcome = service.remove(g.period.from, g.period.to, g.type);
            if (outcome.status == GroupingOutcome::Status::Done)
                out << "Se eliminaron " << outcome.deleted << " asientos agrupadores\n";
            return report(outcome, out, err);
        }
        // The monthly run uses only the type filter; the single-period run uses the parsed dates
        // and detail.
        return report(g.monthly ? service.generateMonthly(g.type)
                                : service.generate(g.period, g.type),
                      out, err);
    } catch (const RetryCancelled&) {
        return kExitFailure; // the question and its answer are already on the console
    }
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        printUsage(kSyntax, out);
        return kExitOk;
    }
    const auto parsed = parse(args, err);
    // Help is answered before parsing, so it needs no exercise or database option.
    return parsed ? runGroup(*parsed, out, err) : kExitFailure;
}

} // namespace

const Command& groupCommand() {
    static const Command command{"group", "genera o elimina asientos agrupadores", kUsage, &run};
    return command;
}

const CommandRegistration kRegistration(groupCommand());

} // namespace zorv::cli
