// `zorv-cli income-statement`: the income statement design of an exercise shown, exported
// as tab-separated text, or imported whole from another exercise.
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/console_interaction.h"
#include "cli/open_database.h"
#include "cli/year_end_run.h"
#include "core/income_statement/income_statement_design.h"

#include <memory>
#include <ostream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli income-statement show|export (--exercise NOMBRE | --db ARCHIVO)\n"
    "     zorv-cli income-statement import --from EJERCICIO (--exercise NOMBRE | --db "
    "ARCHIVO)\n"
    "\n"
    "show     el diseño del Estado de Resultados: por concepto su número, posición,\n"
    "         operación (SUMA/RESTA), nivel y descripción, y debajo sus renglones\n"
    "export   el mismo diseño en texto con tabulaciones, un renglón por ítem:\n"
    "         CodConcepto, NombreConcepto, Operacion, Posicion, Nivel, Subcuenta\n"
    "import   reemplaza todo el diseño por el de EJERCICIO (un nombre de la carpeta de\n"
    "         ejercicios, o un archivo .mdb), que se abre sólo para leer; todo o nada\n"
    "\n"
    "Estado de salida 0 si se hizo, 2 si no.\n";

const CommandSyntax kSyntax{CommandTarget::Exercise, true, {"--from"}, {}, kUsage};

void show(const std::vector<Concept>& design, std::ostream& out) {
    for (const Concept& c : design) {
        out << c.code << "  pos. " << c.position << "  "
            << (c.operation == QLatin1Char('-') ? "RESTA" : "SUMA") << "  nivel " << c.level << "  "
            << c.name.toStdString() << "\n";
        for (const QString& item : c.items)
            out << "    " << item.toStdString() << "\n";
    }
}

void exportDesign(const std::vector<Concept>& design, std::ostream& out) {
    out << "CodConcepto\tNombreConcepto\tOperacion\tPosicion\tNivel\tSubcuenta\n";
    for (const Concept& c : design)
        for (const QString& item : c.items)
            out << c.code << '\t' << c.name.toStdString() << '\t'
                << QString(c.operation).toStdString() << '\t' << c.position << '\t' << c.level
                << '\t' << item.toStdString() << '\n';
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        printUsage(kSyntax, out);
        return kExitOk;
    }
    const auto a = parseCommandArgs(args, kSyntax, err);
    if (!a) return kExitFailure;
    const std::string verb = a->words.size() == 1 ? a->words[0] : std::string();
    if (verb != "show" && verb != "export" && verb != "import") {
        usageError(kSyntax, "Acción no válida.", err);
        return kExitFailure;
    }
    if (verb == "import" && !a->value("--from")) {
        usageError(kSyntax, "Falta el ejercicio de origen (--from).", err);
        return kExitFailure;
    }
    const auto password = resolvePassword(*a, err);
    if (!password) return kExitFailure;
    const std::unique_ptr<jet::Database> db = openDatabase(*a, err);
    if (!db) return kExitFailure;
    ConsoleInteraction ui(err);
    IncomeStatementDesign design(*db, ui);
    try {
        if (verb == "show") show(design.concepts(), out);
        if (verb == "export") exportDesign(design.concepts(), out);
    } catch (const RetryCancelled&) {
        return kExitFailure;
    }
    if (verb != "import") return kExitOk;
    const ConceptResult r = design.importFrom(otherExerciseFile(*a, *password, ui), *password);
    (r.saved() ? out : err) << r.message.toStdString() << "\n";
    return r.saved() ? kExitOk : kExitFailure;
}

} // namespace

const Command& incomeStatementCommand() {
    static const Command command{"income-statement",
                                 "muestra, exporta o importa el diseño del Estado de Resultados",
                                 kUsage, &run};
    return command;
}

const CommandRegistration kRegistration(incomeStatementCommand());

} // namespace zorv::cli
