// `zorv-cli check`: the book check of one exercise, one line per problem on the standard
// output and exit status 2 when there is any; nothing and 0 for a sound exercise.
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/open_database.h"
#include "core/journal/book_check.h"

#include <memory>
#include <ostream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli check (--exercise NOMBRE | --db ARCHIVO)\n"
    "\n"
    "Revisa el ejercicio: integridad del archivo, cada asiento balanceado (DEBE igual al\n"
    "HABER, sin exceder el rango de la moneda), cada renglón con cuenta imputable del plan,\n"
    "números de asiento dentro del rango, asientos agrupadores existentes y el contador de\n"
    "asientos. Escribe un problema por línea (asiento, renglón y qué está mal).\n"
    "Estado de salida 0 si no hay problemas, 2 si los hay o si no se pudo revisar.\n";

const CommandSyntax kSyntax{CommandTarget::Exercise, true, {}, {}, kUsage};

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        printUsage(kSyntax, out);
        return kExitOk;
    }
    const auto parsed = parseOptionsOnly(args, kSyntax, err);
    if (!parsed) return kExitFailure;
    const std::unique_ptr<jet::Database> db = openDatabase(*parsed, err);
    if (!db) return kExitFailure;
    const std::vector<BookProblem> problems = checkBook(*db);
    for (const BookProblem& problem : problems)
        out << problemText(problem).toStdString() << "\n";
    return problems.empty() ? kExitOk : kExitFailure;
}

} // namespace

const Command& checkCommand() {
    static const Command command{"check", "revisa un ejercicio contra las reglas de los libros",
                                 kUsage, &run};
    return command;
}

const CommandRegistration kRegistration(checkCommand());

} // namespace zorv::cli
