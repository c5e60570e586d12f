// The commands of zorv-cli: each lives in its own file and hands main() its descriptor.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zorv::cli {

// Exit statuses shared by every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 2; // usage error, or the operation failed

struct Command {
    const char* name;    // as typed after zorv-cli
    const char* summary; // one line for the command list
    const char* usage;   // the full usage text, in Spanish
    // Runs the command with the arguments after its name; returns the exit status.
    int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

// The database password when --password is not given: the environment variable
// ZORV_DB_PASSWORD, else the user's setting (UserSettings::databasePassword()), as the
// desktop program reads it.
std::string defaultDatabasePassword();

// Each command file registers its descriptor with one namespace-scope line,
//   const CommandRegistration registration(myCommand());
// so a new command touches no shared file.
class CommandRegistration {
public:
    explicit CommandRegistration(const Command& command);
};

// Every registered command, sorted by name.
std::vector<const Command*> registeredCommands();

} // namespace zorv::cli
