// `zorv-cli check`: the book check of one exercise, one line per problem on the standard
// output and exit status 2 when there is any; nothing and 0 for a sound exercise.
#include "cli/command.h"
#include "core/exercise/app_paths.h"
#include "core/exercise/bases_ini.h"
#include "core/exercise/exercise_context.h"
#include "core/journal/book_check.h"
#include "jet/error.h"

#include <QString>

#include <memory>
#include <optional>
#include <ostream>

namespace zorv::cli {

namespace {

const char* const kUsage =
    "Uso: zorv-cli check --exercise NOMBRE [--home CARPETA] [--password CLAVE]\n"
    "     zorv-cli check --db ARCHIVO [--password CLAVE]\n"
    "\n"
    "Revisa el ejercicio: integridad del archivo, cada asiento balanceado (DEBE igual al\n"
    "HABER, sin exceder el rango de la moneda), cada renglón con cuenta imputable del plan,\n"
    "números de asiento dentro del rango, asientos agrupadores existentes y el contador de\n"
    "asientos. Escribe un problema por línea (asiento, renglón y qué está mal).\n"
    "Estado de salida 0 si no hay problemas, 2 si los hay o si no se pudo revisar.\n";

struct CheckArgs {
    QString exercise, home, database;
    std::string password = defaultDatabasePassword();
};

std::optional<CheckArgs> parse(const std::vector<std::string>& args, std::ostream& err) {
    CheckArgs a;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        const QString value = hasValue ? QString::fromStdString(args[i + 1]) : QString();
        if (args[i] == "--exercise" && hasValue)
            a.exercise = value;
        else if (args[i] == "--home" && hasValue)
            a.home = value;
        else if (args[i] == "--db" && hasValue)
            a.database = value;
        else if (args[i] == "--password" && hasValue)
            a.password = args[i + 1];
        else {
            err << "Argumento no válido: " << args[i] << "\n\n" << kUsage;
            return std::nullopt;
        }
        ++i;
    }
    if (a.exercise.isEmpty() == a.database.isEmpty()) {
        err << "Indique --exercise o --db (uno de los dos).\n\n" << kUsage;
        return std::nullopt;
    }
    return a;
}

// The file of the exercise, as the program finds it from Bases.ini.
QString exerciseFile(const CheckArgs& a) {
    if (!a.database.isEmpty()) return a.database;
    ExerciseContext context(a.home.isEmpty() ? AppPaths::locate() : AppPaths(a.home));
    const AppPaths& paths = context.paths();
    context.setDataDirectory(readDataDirectory(paths.basesIni(), paths.programDirectory()));
    context.selectExercise(a.exercise);
    return context.exercisePath();
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return kExitOk;
    }
    const auto a = parse(args, err);
    if (!a) return kExitFailure;
    std::unique_ptr<jet::Database> db;
    try {
        db = jet::Database::open(exerciseFile(*a).toStdString(), {.password = a->password});
    } catch (const jet::Error& e) {
        err << "Error " << e.number() << ": " << e.description() << "\n";
        return kExitFailure;
    }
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
