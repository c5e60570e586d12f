// `zorv-cli year-end --from YEAR --to NEXT --type CODE`: the year end in one walk, the checks
// of both exercises first, then the closing entry, the opening entry and a summary.
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/console_interaction.h"
#include "cli/open_database.h"
#include "core/manager/exercise_manager.h"
#include "core/yearend/year_end_walk.h"

#include <QTemporaryDir>

#include <memory>
#include <ostream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli year-end --from EJERCICIO --to EJERCICIO --type CODIGO [--agrupados]\n"
    "                       [--sin-rei] [--home CARPETA]\n"
    "\n"
    "Cierra el ejercicio --from y abre el ejercicio --to en un solo paso. Primero revisa:\n"
    "cada asiento de --from balanceado y con cuentas imputables del plan, su asiento R.E.I.\n"
    "9999998 generado (o --sin-rei si el ejercicio no lo lleva), el tipo de comprobante, las\n"
    "opciones de --to (Cuenta de Apertura, número del asiento de apertura), cada cuenta a\n"
    "cerrar existente e imputable en el plan de --to, y que --to no tenga ya su apertura.\n"
    "Si algo falla lo lista y no modifica nada. Luego genera el asiento de cierre 9999999\n"
    "(con --agrupados, sólo desde los asientos agrupadores), el asiento de apertura y\n"
    "escribe un resumen. Estado de salida 0 si se hizo todo, 2 si no.\n";

const CommandSyntax kSyntax{
    CommandTarget::Home, true, {"--from", "--to", "--type"}, {"--agrupados", "--sin-rei"}, kUsage};

int walk(const CommandArgs& a, const std::string& password, std::ostream& out, std::ostream& err) {
    ConfirmingInteraction ui(err, true);
    const ExerciseManager manager({dataDirectory(a), QString::fromStdString(password), {}, {}}, ui);
    const QString from = QString::fromStdString(*a.value("--from"));
    const QString to = QString::fromStdString(*a.value("--to"));
    const std::unique_ptr<jet::Database> closing =
        openDatabaseFile(manager.databasePath(from).toStdString(), password);
    const std::unique_ptr<jet::Database> opening =
        openDatabaseFile(manager.databasePath(to).toStdString(), password);
    QTemporaryDir scratchDir;
    const std::unique_ptr<jet::Database> scratch = openScratchDatabase(
        scratchDir.filePath(QStringLiteral("Temporal.mdb")).toStdString(), true);
    YearEndWalkRequest r;
    r.type = QString::fromStdString(*a.value("--type"));
    r.groupingEntries = a.has("--agrupados");
    r.withoutInflation = a.has("--sin-rei");
    r.source = {from, manager.databasePath(from)};
    r.password = password;
    const YearEndWalkResult result = YearEndWalk(*closing, *opening, *scratch, ui).run(r);
    for (const QString& problem : result.problems)
        err << "Aviso: " << problem.toStdString() << "\n";
    if (!result.done) return kExitFailure;
    out << summaryText(result.summary).toStdString() << "\n";
    return kExitOk;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        printUsage(kSyntax, out);
        return kExitOk;
    }
    const auto a = parseOptionsOnly(args, kSyntax, err);
    if (!a) return kExitFailure;
    if (!a->value("--from") || !a->value("--to") || !a->value("--type")) {
        usageError(kSyntax, "Faltan --from, --to o --type.", err);
        return kExitFailure;
    }
    const auto password = resolvePassword(*a, err);
    if (!password) return kExitFailure;
    try {
        return walk(*a, *password, out, err);
    } catch (const std::exception& e) {
        reportError(e, err);
        return kExitFailure;
    }
}

} // namespace

const Command& yearEndCommand() {
    static const Command command{"year-end", "cierra un ejercicio y abre el siguiente", kUsage,
                                 &run};
    return command;
}

const CommandRegistration kRegistration(yearEndCommand());

} // namespace zorv::cli
