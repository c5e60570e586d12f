// What `zorv-cli account` and `zorv-cli entry-type` share: their arguments (an action,
// codes and named fields, beside the exercise and password options of every command),
// opening the exercise, and how a service's result becomes a message and an exit status.
#pragma once

#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/console_interaction.h"
#include "core/accounts/maintenance_result.h"
#include "jet/database.h"

#include <QString>

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zorv::cli {

struct MasterDataArgs {
    std::string action;
    std::vector<QString> words;            // what follows the action: codes, a file
    std::map<std::string, QString> values; // "--name" -> "Caja"
    std::set<std::string> flags;           // "--yes"
    CommandArgs shared;                    // the exercise and its password

    std::optional<QString> value(const std::string& option) const;
    bool has(const std::string& flag) const { return flags.count(flag) > 0; }
};

// What a command accepts besides the exercise and password options.
struct MasterDataSyntax {
    std::set<std::string> actions;
    CommandSyntax command; // its own options and usage; the target is the exercise
};

// Reads the arguments; on a mistake writes it and the usage to `err` and returns nothing.
std::optional<MasterDataArgs> parseMasterDataArgs(const std::vector<std::string>& args,
                                                  const MasterDataSyntax& syntax,
                                                  std::ostream& err);

// What a command does once its arguments are read and its exercise is open.
using MasterDataWork = int (*)(const MasterDataArgs&, jet::Database&, ConsoleInteraction&,
                               std::ostream& out, std::ostream& err);
// What is wrong with arguments that parsed (a word too many, a missing --yes), or nothing.
using MasterDataCheck = std::function<std::optional<std::string>(const MasterDataArgs&)>;

// A whole command: --help prints the usage; the arguments are read and checked (a problem
// is written with the usage); the exercise is opened and `work` runs on it with the console's
// interaction. An engine error on opening is written as "Error N: descripción" and gives exit
// status 2, and so does a retry question answered Cancel (the console's answer) inside `work`.
int runMasterDataCommand(const std::vector<std::string>& args, const MasterDataSyntax& syntax,
                         const MasterDataCheck& check, MasterDataWork work, std::ostream& out,
                         std::ostream& err);

// A service's result as the console shows it: a refusal's message (with its icon's
// prefix), a note for a blank key or a No; exit status 0 only when it was done.
template <typename Field>
int report(const MaintenanceResult<Field>& result, ConsoleInteraction& ui) {
    if (result.status == MaintenanceStatus::Refused) ui.message(result.message, result.icon);
    if (result.status == MaintenanceStatus::Blank)
        ui.message(QStringLiteral("El código está en blanco: no se guardó nada."), Icon::Warning);
    return result.ok() ? kExitOk : kExitFailure;
}

} // namespace zorv::cli
