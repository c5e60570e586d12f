// The one option parser of zorv-cli: what every command's arguments share (which exercise or
// database, its password, --help), the command's own options and words, and the help text
// of the shared options, written once so that every command shows them the same way.
#pragma once

#include "core/exercise/app_paths.h"

#include <QString>

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zorv::cli {

// What a command works on, and so which shared options it takes.
enum class CommandTarget {
    None,     // nothing: only its own options (and the password ones, when asked)
    Exercise, // --exercise NOMBRE [--home CARPETA], or --db ARCHIVO
    Database, // --db ARCHIVO: a database that is not an exercise (a scratch database)
    Home,     // --home CARPETA: the program folder and its exercises
};

// What one command accepts besides the shared options.
struct CommandSyntax {
    CommandTarget target = CommandTarget::None;
    bool password = true;               // --password, --password-file
    std::set<std::string> valueOptions; // take the next argument; may be repeated
    std::set<std::string> flagOptions;  // "--yes"
    const char* usage = "";             // the command's own part of the help
    // Options a command reads itself, for one with many typed options: each returns false
    // for a name it does not know. Tried before valueOptions and flagOptions.
    std::function<bool(const std::string& name)> ownFlag;
    std::function<bool(const std::string& name, const std::string& value)> ownOption;
};

// The arguments of one command, read.
struct CommandArgs {
    std::vector<std::string> words; // what is not an option, in order ("-" included)
    std::multimap<std::string, std::string> values;
    std::set<std::string> flags;
    std::string exercise, home, database;
    std::optional<std::string> password, passwordFile;

    // The last value given for `option`, or nothing.
    std::optional<std::string> value(const std::string& option) const;
    // Every value given for `option`, in order.
    std::vector<std::string> all(const std::string& option) const;
    bool has(const std::string& flag) const { return flags.count(flag) > 0; }
};

// The help of a command: its usage, then the shared options it takes.
void printUsage(const CommandSyntax& syntax, std::ostream& out);

// Writes `reason`, a blank line and the usage to `err`.
void usageError(const CommandSyntax& syntax, const std::string& reason, std::ostream& err);

// True when the arguments ask for the help (only "--help" or "-h").
bool asksForHelp(const std::vector<std::string>& args);

// Reads `args` by `syntax`. Nothing, with the reason and the usage on `err`, for an unknown
// option, an option without its value, neither or both of --exercise and --db for a command
// on an exercise, or --db missing for one on a database.
std::optional<CommandArgs> parseCommandArgs(const std::vector<std::string>& args,
                                            const CommandSyntax& syntax, std::ostream& err);

// The same for a command that takes nothing but options: a word is refused.
std::optional<CommandArgs> parseOptionsOnly(const std::vector<std::string>& args,
                                            const CommandSyntax& syntax, std::ostream& err);

// The database password, in this order: --password, the first line of --password-file (of
// standard input for "-"), the environment variable ZORV_DB_PASSWORD, the configured
// default. Nothing, with the reason on `err`, when the file cannot be read.
std::optional<std::string> resolvePassword(const CommandArgs& args, std::ostream& err);

// The program folder the arguments name: --home, else ZORV_HOME or the program's folder.
AppPaths programPaths(const CommandArgs& args);

// The data directory of that folder's Bases.ini, with the shipped templates provided
// (prepareDataDirectory).
QString dataDirectory(const CommandArgs& args);

// The database file the arguments name: --db as given, or the file of exercise --exercise
// in the data directory of the program folder's Bases.ini.
std::string databaseFile(const CommandArgs& args);

} // namespace zorv::cli
