// The one option parser of zorv-cli and the help of the options every command shares.
#include "cli/command_args.h"

#include "cli/command.h"
#include "core/exercise/exercise_context.h"
#include "core/exercise/installed_files.h"

#include <fstream>
#include <iostream>
#include <ostream>

namespace zorv::cli {

namespace {

const char* const kExerciseHelp =
    "Ejercicio (uno de los dos):\n"
    "  --exercise NOMBRE        el ejercicio NOMBRE de la carpeta de datos (la de Bases.ini)\n"
    "  --home CARPETA           con --exercise: la carpeta del programa (por omisión\n"
    "                           ZORV_HOME o la carpeta del programa)\n"
    "  --db ARCHIVO             la base de datos del ejercicio, por su archivo\n";

const char* const kDatabaseHelp = "Base de datos:\n"
                                  "  --db ARCHIVO             la base de datos\n";

const char* const kHomeHelp =
    "Carpeta:\n"
    "  --home CARPETA           la carpeta del programa, con su Bases.ini (por omisión\n"
    "                           ZORV_HOME o la carpeta del programa)\n";

const char* const kPasswordHelp =
    "Contraseña (por omisión ZORV_DB_PASSWORD o la configurada):\n"
    "  --password CLAVE         la contraseña; los demás usuarios del equipo la ven en la\n"
    "                           lista de procesos: prefiera --password-file\n"
    "  --password-file ARCHIVO  la primera línea de ARCHIVO; con \"-\", la primera línea de\n"
    "                           la entrada estándar\n";

// "--name" is an option; "-" (standard input) and "-5" are words.
bool isOption(const std::string& arg) {
    // The rfind at position 0 is a prefix test, so "--x" is an option. "-h" is the only
    // single-dash option; "-" and "-5" fall through to words.
    return arg.rfind("--", 0) == 0 || arg == "-h";
}

// Where the values of the shared options go while they are read.
struct SharedValues {
    // The password values wait here until the whole list is read. They are copied into CommandArgs
    // only if given, so --password "" still counts as given.
    std::string password, passwordFile;
    // The shared options seen so far; a second insert of the same name fails, which refuses a
    // repeat.
    std::set<std::string> given;
};

// The shared value options `syntax` takes, each with where its value goes.
std::map<std::string, std::string*> sharedOptions(const CommandSyntax& syntax, CommandArgs& a,
                                                  SharedValues& v) {
    // Each entry points at the field the option's value is written to. Exercise takes --db,
    // --exercise and --home; Database takes --db; Home takes --home; None takes none.
    std::map<std::string, std::string*> options;
    if (syntax.target == CommandTarget::Exercise || syntax.target == CommandTarget::Database)
        options["--db"] = &a.database;
    if (syntax.target == CommandTarget::Exercise) options["--exercise"] = &a.exercise;
    if (syntax.target == CommandTarget::Exercise || syntax.target == CommandTarget::Home)
        options["--home"] = &a.home;
    if (syntax.password) {
        options["--password"] = &v.password;
        options["--password-file"] = &v.passwordFile;
    }
    return options;
}

// The target options given (beside the command's own), checked against the target.
std::optional<std::string> targetProblem(const CommandSyntax& syntax, const CommandArgs& a) {
    if (syntax.target == CommandTarget::Database && a.database.empty())
        return "Falta --db ARCHIVO.";
    if (syntax.target != CommandTarget::Exercise) return std::nullopt;
    // True when both or neither are given: neither gives "Falta…", both gives "…no los dos".
    if (a.exercise.empty() == a.database.empty())
        return a.database.empty() ? "Falta --exercise NOMBRE o --db ARCHIVO."
                                  : "Indique --exercise o --db, no los dos.";
    // --home only picks where the exercise named by --exercise lives, so it is refused beside
    // --db.
    if (!a.home.empty() && a.exercise.empty()) return "--home va con --exercise.";
    return std::nullopt;
}

// Reads the arguments; the reason for the first one that cannot be read, or nothing.
std::optional<std::string> readArgs(const std::vector<std::string>& args,
                                    const CommandSyntax& syntax, CommandArgs& a) {
    SharedValues v;
    const auto shared = sharedOptions(syntax, a, v);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool isShared = shared.count(arg) > 0;
        const bool takesValue = isShared || syntax.valueOptions.count(arg);
        // An option that takes a value cannot be the last argument; this is checked before ++i
        // would read past the end.
        if (takesValue && i + 1 >= args.size()) return "Falta el valor de " + arg + ".";
        // Shared options may appear once; the command's own value options may repeat, since
        // `values` is a multimap.
        if (isShared && !v.given.insert(arg).second) return "Se repite " + arg + ".";
        // The order matters: shared options, ownFlag, ownOption, own value options, flags, an
        // unknown option (refused), and finally words. ownOption is tried only for an argument
        // that is not a declared value option and has a following one, which it consumes. For
        // example, ["generate","--type","FC"] gives the word "generate" and values {--type: FC}.
        if (isShared)
            *shared.at(arg) = args[++i];
        else if (syntax.ownFlag && syntax.ownFlag(arg))
            continue;
        else if (!takesValue && i + 1 < args.size() && syntax.ownOption &&
                 syntax.ownOption(arg, args[i + 1]))
            ++i;
        else if (takesValue)
            a.values.emplace(arg, args[++i]);
        else if (syntax.flagOptions.count(arg))
            a.flags.insert(arg);
        else if (isOption(arg))
            return "Argumento no válido: " + arg;
        else
            a.words.push_back(arg);
    }
    // Copied only when given, so the optional tells "not given" apart from "given empty".
    if (v.given.count("--password")) a.password = v.password;
    if (v.given.count("--password-file")) a.passwordFile = v.passwordFile;
    return std::nullopt;
}

} // namespace

std::optional<std::string> CommandArgs::value(const std::string& option) const {
    const auto [first, last] = values.equal_range(option);
    if (first == last) return std::nullopt;
    // A multimap keeps equal keys in insertion order, so the element before `last` is the last one
    // given: --type A --type B gives B.
    return std::prev(last)->second;
}

std::vector<std::string> CommandArgs::all(const std::string& option) const {
    std::vector<std::string> found;
    const auto [first, last] = values.equal_range(option);
    for (auto it = first; it != last; ++it)
        found.push_back(it->second);
    return found;
}

void printUsage(const CommandSyntax& syntax, std::ostream& out) {
    out << syntax.usage;
    // Only the shared options this target accepts are described after the command's own usage.
    switch (syntax.target) {
    case CommandTarget::Exercise:
        out << "\n" << kExerciseHelp;
        break;
    case CommandTarget::Database:
        out << "\n" << kDatabaseHelp;
        break;
    case CommandTarget::Home:
        out << "\n" << kHomeHelp;
        break;
    case CommandTarget::None:
        break;
    }
    if (syntax.password) out << "\n" << kPasswordHelp;
}

void usageError(const CommandSyntax& syntax, const std::string& reason, std::ostream& err) {
    err << reason << "\n\n";
    printUsage(syntax, err);
}

bool asksForHelp(const std::vector<std::string>& args) {
    // Help is only the sole argument. "generate --help" goes through the parser, where --help is
    // an unknown option and is refused.
    return args.size() == 1 && (args[0] == "--help" || args[0] == "-h");
}

std::optional<CommandArgs> parseCommandArgs(const std::vector<std::string>& args,
                                            const CommandSyntax& syntax, std::ostream& err) {
    CommandArgs a;
    auto problem = readArgs(args, syntax, a);
    // The checks run in order (reading, then target rules, then the password pair), and only the
    // first problem found is reported.
    if (!problem) problem = targetProblem(syntax, a);
    if (!problem && a.password && a.passwordFile)
        problem = "Indique --password o --password-file, no los dos.";
    if (!problem) return a;
    usageError(syntax, *problem, err);
    return std::nullopt;
}

std::optional<CommandArgs> parseOptionsOnly(const std::vector<std::string>& args,
                                            const CommandSyntax& syntax, std::ostream& err) {
    auto a = parseCommandArgs(args, syntax, err);
    // The full parse runs first, so an option error is reported before a stray word is.
    if (a && !a->words.empty()) {
        usageError(syntax, "Argumento no válido: " + a->words.front(), err);
        return std::nullopt;
    }
    return a;
}

std::optional<std::string> resolvePassword(const CommandArgs& args, std::ostream& err) {
    // Precedence: --password, then --password-file, then defaultDatabasePassword().
    if (args.password) return *args.password;
    if (!args.passwordFile) return defaultDatabasePassword();
    const bool fromStdin = *args.passwordFile == "-";
    std::ifstream file;
    // Opened in binary mode, so a CRLF ending leaves '\r' at the end of the line; it is stripped
    // below.
    if (!fromStdin) file.open(*args.passwordFile, std::ios::binary);
    std::istream& in = fromStdin ? std::cin : file;
    std::string line;
    // Fails when the file cannot be opened or has no line at all. An empty first line gives an
    // empty password, not a failure.
    if ((!fromStdin && !file) || !std::getline(in, line)) {
        err << "No se puede leer la contraseña de "
            << (fromStdin ? std::string("la entrada estándar") : *args.passwordFile) << ".\n";
        return std::nullopt;
    }
    // For example, "clave\r\n" is read as "clave".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// --home stands for ZORV_HOME: the same folder, made when it does not exist yet.
AppPaths programPaths(const CommandArgs& args) {
    ProgramDirectorySources sources = AppPaths::currentSources();
    // Only the ZORV_HOME source is replaced; the other sources come from the current environment.
    if (!args.home.empty()) sources.zorvHome = QString::fromStdString(args.home);
    return AppPaths::locate(sources);
}

QString dataDirectory(const CommandArgs& args) {
    const AppPaths paths = programPaths(args);
    QStringList problems;
    const QString folder =
        prepareDataDirectory(paths.basesIni(), paths.programDirectory(), &problems);
    // These warnings go to std::cerr, not to the command's `err`, and the folder is returned
    // anyway.
    for (const QString& problem : problems)
        std::cerr << "Aviso: " << problem.toStdString() << '\n';
    return folder;
}

std::string databaseFile(const CommandArgs& args) {
    // --db wins. Otherwise the exercise name is resolved in the data directory of the program
    // folder.
    if (!args.database.empty()) return args.database;
    ExerciseContext context{AppPaths(QString())};
    context.setDataDirectory(dataDirectory(args));
    return context.databasePathOf(QString::fromStdString(args.exercise)).toStdString();
}

} // namespace zorv::cli
