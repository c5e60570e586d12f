// `zorv-cli income-statement`: the income statement design of an exercise shown, exported
// as tab-separated text, imported whole from another exercise, or changed one concept at a
// time with the rules of the design window.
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
    "     zorv-cli income-statement add --name TEXTO --item CÓDIGO... [CAMPOS] (--exercise ...)\n"
    "     zorv-cli income-statement modify CONCEPTO [CAMPOS] (--exercise NOMBRE | --db ARCHIVO)\n"
    "     zorv-cli income-statement delete CONCEPTO --yes (--exercise NOMBRE | --db ARCHIVO)\n"
    "\n"
    "show     el diseño del Estado de Resultados: por concepto su número, posición,\n"
    "         operación (SUMA/RESTA), nivel y descripción, y debajo sus renglones\n"
    "export   el mismo diseño en texto con tabulaciones, un renglón por ítem:\n"
    "         CodConcepto, NombreConcepto, Operacion, Posicion, Nivel, Subcuenta\n"
    "import   reemplaza todo el diseño por el de EJERCICIO (un nombre de la carpeta de\n"
    "         ejercicios, o un archivo .mdb), que se abre sólo para leer; todo o nada\n"
    "add      agrega un concepto de nivel 1 y escribe su número\n"
    "modify   cambia los campos dados del concepto número CONCEPTO; su nivel se conserva\n"
    "delete   elimina el concepto número CONCEPTO con sus renglones\n"
    "\n"
    "Campos:\n"
    "  --name TEXTO           descripción (hasta 100 caracteres)\n"
    "  --position N           orden dentro del informe (0 a 999)\n"
    "  --operation SUMA|RESTA el signo con el que entra en un concepto de nivel superior\n"
    "  --item CÓDIGO          un renglón, repetible: una cuenta del plan en un concepto de\n"
    "                         nivel 1, el número de un concepto de un nivel inferior en los\n"
    "                         demás; los dados reemplazan todos los renglones del concepto\n"
    "\n"
    "Estado de salida 0 si se hizo, 2 si no.\n";

// Works on one exercise. --from, --name, --position, --operation and --item take values, with
// --item repeatable, and --yes is a flag.
const CommandSyntax kSyntax{CommandTarget::Exercise,
                            true,
                            {"--from", "--name", "--position", "--operation", "--item"},
                            {"--yes"},
                            kUsage};

// One line per concept: an operation of '-' prints as RESTA and anything else as SUMA. Its items
// follow, each indented four spaces.
void show(const std::vector<Concept>& design, std::ostream& out) {
    for (const Concept& c : design) {
        out << c.code << "  pos. " << c.position << "  "
            << (c.operation == QLatin1Char('-') ? "RESTA" : "SUMA") << "  nivel " << c.level << "  "
            << c.name.toStdString() << "\n";
        for (const QString& item : c.items)
            out << "    " << item.toStdString() << "\n";
    }
}

// One row per item under a fixed header, with the concept's fields repeated on each row. A concept
// with no items writes no row, and the operation is written as its own character.
void exportDesign(const std::vector<Concept>& design, std::ostream& out) {
    out << "CodConcepto\tNombreConcepto\tOperacion\tPosicion\tNivel\tSubcuenta\n";
    for (const Concept& c : design)
        for (const QString& item : c.items)
            out << c.code << '\t' << c.name.toStdString() << '\t'
                << QString(c.operation).toStdString() << '\t' << c.position << '\t' << c.level
                << '\t' << item.toStdString() << '\n';
}

// The fields given on the command line over `c`; the name of a field with a bad value.
std::optional<std::string> applyFields(const CommandArgs& a, Concept& c) {
    if (const auto name = a.value("--name")) c.name = QString::fromStdString(*name);
    if (const auto text = a.value("--position")) {
        bool number = false;
        const int position = QString::fromStdString(*text).trimmed().toInt(&number);
        // The position is trimmed and must be a whole number from 0 to 999; "1000" or "a" is
        // refused.
        if (!number || position < 0 || position > 999) return "--position";
        c.position = position;
    }
    if (const auto text = a.value("--operation")) {
        const QString op = QString::fromStdString(*text).trimmed().toUpper();
        // Accepts SUMA, RESTA, + or - in any case after trimming: "resta" stores '-', and "suma"
        // or "+" stores '+'.
        if (op != u"SUMA" && op != u"RESTA" && op != u"+" && op != u"-") return "--operation";
        c.operation = op == u"RESTA" || op == u"-" ? QLatin1Char('-') : QLatin1Char('+');
    }
    // Any --item replaces all items in the order given. Without --item the concept keeps the items
    // it had.
    if (const auto items = a.all("--item"); !items.empty()) {
        c.items.clear();
        for (const std::string& item : items)
            c.items << QString::fromStdString(item);
    }
    return std::nullopt;
}

// What is wrong with the words and options of a changing verb, or nothing.
std::optional<std::string> changeFault(const CommandArgs& a, const std::string& verb) {
    if (verb == "add") {
        // words[0] is the verb itself, so add must have no other word, and it must have --name.
        if (a.words.size() != 1) return "'add' no lleva número de concepto.";
        if (!a.value("--name")) return "Falta la descripción (--name).";
        return std::nullopt;
    }
    bool number = false;
    // modify and delete need the verb and one positive whole number: "0", "-3" and "abc" are all
    // refused.
    if (a.words.size() != 2 || QString::fromStdString(a.words[1]).toLongLong(&number) <= 0 ||
        !number)
        return "Falta el número de concepto.";
    // delete is refused without --yes, before the database is opened.
    if (verb == "delete" && !a.has("--yes"))
        return "'income-statement delete' pide confirmación: agregue --yes para hacerlo sin "
               "preguntar.";
    return std::nullopt;
}

// add, modify and delete: one concept, saved or deleted whole through the design service.
int change(const CommandArgs& a, const std::string& verb, IncomeStatementDesign& design,
           ConsoleInteraction& ui, std::ostream& out, std::ostream& err) {
    // add starts from a default concept; save decides its number, which is printed from the
    // result.
    Concept c;
    if (verb != "add") {
        // changeFault has already checked that this word is a positive number.
        const qint64 code = QString::fromStdString(a.words[1]).toLongLong();
        const std::optional<Concept> stored = design.find(code);
        if (!stored) {
            err << "El concepto " << code << " no existe.\n";
            return kExitFailure;
        }
        c = *stored;
    }
    // Fields are applied for delete too, so a bad value stops a delete even though only the code
    // is used.
    if (const auto bad = applyFields(a, c)) {
        usageError(kSyntax, "Valor no válido para " + *bad + ".", err);
        return kExitFailure;
    }
    // delete removes by code; add and modify save the whole concept with its items.
    const ConceptResult r = verb == "delete" ? design.remove(c.code) : design.save(c);
    // Only a Refused result is shown here, with its own message and icon; any result that is not
    // saved gives status 2.
    if (r.status == ConceptResult::Status::Refused) ui.message(r.message, r.icon);
    if (!r.saved()) return kExitFailure;
    out << "Concepto " << r.code << (verb == "delete" ? " eliminado" : " guardado") << "\n";
    return kExitOk;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        printUsage(kSyntax, out);
        return kExitOk;
    }
    const auto a = parseCommandArgs(args, kSyntax, err);
    if (!a) return kExitFailure;
    const std::string verb = a->words.empty() ? std::string() : a->words[0];
    const bool changing = verb == "add" || verb == "modify" || verb == "delete";
    // show, export and import must be the only word; the word counts for changing verbs are
    // checked by changeFault.
    if ((verb != "show" && verb != "export" && verb != "import" && !changing) ||
        (!changing && a->words.size() != 1)) {
        usageError(kSyntax, "Acción no válida.", err);
        return kExitFailure;
    }
    if (const auto fault = changing ? changeFault(*a, verb) : std::nullopt) {
        usageError(kSyntax, *fault, err);
        return kExitFailure;
    }
    // import needs --from before the password or database is touched.
    if (verb == "import" && !a->value("--from")) {
        usageError(kSyntax, "Falta el ejercicio de origen (--from).", err);
        return kExitFailure;
    }
    // The password is resolved before the database is opened because import also needs it for the
    // source exercise.
    const auto password = resolvePassword(*a, err);
    if (!password) return kExitFailure;
    const std::unique_ptr<jet::Database> db = openDatabase(*a, err);
    if (!db) return kExitFailure;
    ConsoleInteraction ui(err);
    IncomeStatementDesign design(*db, ui);
    // show and export leave the try block and end with status 0 below, because the verb is not
    // import.
    try {
        if (verb == "show") show(design.concepts(), out);
        if (verb == "export") exportDesign(design.concepts(), out);
        if (changing) return change(*a, verb, design, ui, out, err);
    } catch (const RetryCancelled&) {
        return kExitFailure;
    }
    if (verb != "import") return kExitOk;
    // The source exercise is opened through otherExerciseFile with the same password. The result
    // message goes to standard output when saved and to the error stream otherwise.
    const ConceptResult r = design.importFrom(otherExerciseFile(*a, *password, ui), *password);
    (r.saved() ? out : err) << r.message.toStdString() << "\n";
    return r.saved() ? kExitOk : kExitFailure;
}

} // namespace

// Built once on first call; kRegistration below registers it during static initialization.
const Command& incomeStatementCommand() {
    static const Command command{
        "income-statement", "muestra, exporta, importa o cambia el diseño del Estado de Resultados",
        kUsage, &run};
    return command;
}

const CommandRegistration kRegistration(incomeStatementCommand());

} // namespace zorv::cli
