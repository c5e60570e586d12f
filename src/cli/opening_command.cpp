// `zorv-cli opening generate --from EXERCISE`: the opening entry of an exercise from the
// closing entry of another, as the window "Asiento de Apertura de Ejercicio" generates it.
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/console_interaction.h"
#include "cli/open_database.h"
#include "cli/report_run.h"
#include "cli/year_end_run.h"
#include "core/yearend/opening_entry.h"

#include <memory>
#include <ostream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli opening generate --from EJERCICIO (--exercise NOMBRE | --db ARCHIVO)\n"
    "                               [--informe ARCHIVO.pdf]\n"
    "\n"
    "Genera el asiento de apertura del ejercicio a partir del asiento de cierre 9999999 de\n"
    "EJERCICIO (un nombre de la carpeta de ejercicios, o un archivo .mdb), que se abre sólo\n"
    "para leer. Las cuentas de tipo Resultado y Financieras se refunden en la cuenta de\n"
    "Resultados Acumulados de las opciones (CuentaAper); el número y la fecha son los de las\n"
    "opciones (AsiAper, EjerFecha1). Si faltan cuentas en el plan, las lista y no genera\n"
    "nada; con --informe escribe además el informe \"Cuentas inexistentes\" (AsiAper.Rpt de\n"
    "la carpeta del programa) en ARCHIVO.pdf. Ejecutar el comando es la confirmación.\n"
    "Estado de salida 0 si se generó, 2 si no.\n";

// --from and --informe take values; the target is the exercise that receives the opening entry.
const CommandSyntax kSyntax{CommandTarget::Exercise, true, {"--from", "--informe"}, {}, kUsage};

// Pairs the --from name as given with the file it resolves to, using the same password. The caller
// must have checked that --from is present, as run does before this point.
OpeningSource sourceOf(const CommandArgs& a, const std::string& password, Interaction& ui) {
    return {QString::fromStdString(*a.value("--from")), otherExerciseFile(a, password, ui)};
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        printUsage(kSyntax, out);
        return kExitOk;
    }
    const auto a = parseCommandArgs(args, kSyntax, err);
    if (!a) return kExitFailure;
    // Exactly one word, generate, plus --from is required; anything else is a usage error raised
    // before the password or any database is touched.
    if (a->words != std::vector<std::string>{"generate"} || !a->value("--from")) {
        usageError(kSyntax, "Falta la acción generate o el ejercicio de origen (--from).", err);
        return kExitFailure;
    }
    // Resolved once and used both for the target exercise and for opening the source exercise.
    const auto password = resolvePassword(*a, err);
    if (!password) return kExitFailure;
    return runReportBody(
        [&] {
            // PDF is the output format. Without --informe the output path is empty, which below
            // means no report is written.
            ReportOptions options{*a, *password, QStringLiteral("pdf"),
                                  QString::fromStdString(a->value("--informe").value_or(""))};
            ReportSession session(options, err);
            ConfirmingInteraction ui(err, true);
            OpeningEntry opening(session.exercise(), session.scratch(), ui);
            // Per the usage, the source exercise is opened only for reading. The outcome's
            // blocking list holds the accounts missing from the chart, if any.
            const YearEndOutcome outcome = opening.generate(sourceOf(*a, *password, ui), *password);
            // finishYearEnd prints the outcome and chooses the exit status; rendering the report
            // below does not change that status.
            const int status = finishYearEnd(outcome, out, err);
            // The report is written only when accounts are missing and --informe was given;
            // otherwise the status is returned as it is.
            if (outcome.blocking.empty() || options.out.isEmpty()) return status;
            // The accounts to mend, as the desktop program shows them before anything else.
            session.render(programPaths(*a).programDirectory() + QStringLiteral("/AsiAper.Rpt"),
                           {QStringLiteral("Empresa = '") + session.context().exerciseName() +
                            QStringLiteral("'")});
            return status;
        },
        err);
}

} // namespace

const Command& openingCommand() {
    static const Command command{"opening", "genera el asiento de apertura del ejercicio", kUsage,
                                 &run};
    return command;
}

const CommandRegistration kRegistration(openingCommand());

} // namespace zorv::cli
