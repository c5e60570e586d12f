// Arguments and reporting shared by the chart-of-accounts and entry-type commands.
#include "cli/master_data_cli.h"

#include "cli/open_database.h"
#include "core/common/retry.h"

#include <ostream>

namespace zorv::cli {

// Gives nothing when the option was not given; an option given with empty text yields an empty
// string rather than nothing.
std::optional<QString> MasterDataArgs::value(const std::string& option) const {
    const auto at = values.find(option);
    if (at == values.end()) return std::nullopt;
    return at->second;
}

std::optional<MasterDataArgs> parseMasterDataArgs(const std::vector<std::string>& args,
                                                  const MasterDataSyntax& syntax,
                                                  std::ostream& err) {
    auto parsed = parseCommandArgs(args, syntax.command, err);
    if (!parsed) return std::nullopt;
    MasterDataArgs a;
    // The first plain word is the action and the remaining words go to words; with no words the
    // action stays empty and is refused below as not valid.
    if (!parsed->words.empty()) a.action = parsed->words.front();
    for (std::size_t i = 1; i < parsed->words.size(); ++i)
        a.words.push_back(QString::fromStdString(parsed->words[i]));
    for (const auto& [name, value] : parsed->values)
        a.values[name] = QString::fromStdString(value);
    a.flags = parsed->flags;
    // Moved only after words, values and flags have been copied out; openDatabase later reads the
    // exercise and password options from it.
    a.shared = std::move(*parsed);
    // The action is checked after the copy, so the usage error names the word as it was typed.
    if (!syntax.actions.count(a.action)) {
        usageError(syntax.command, "Acción no válida: '" + a.action + "'.", err);
        return std::nullopt;
    }
    return a;
}

namespace {

// Opens the exercise, then runs work with a console interaction writing to err. A retry cancelled
// inside work ends with failure and no further message; any other exception propagates to the
// caller.
int withExercise(const MasterDataArgs& args, std::ostream& out, std::ostream& err,
                 MasterDataWork work) {
    const std::unique_ptr<jet::Database> db = openDatabase(args.shared, err);
    if (!db) return kExitFailure;
    ConsoleInteraction ui(err);
    try {
        return work(args, *db, ui, out, err);
    } catch (const RetryCancelled&) {
        return kExitFailure; // the question and its answer are already on the console
    }
}

} // namespace

int runMasterDataCommand(const std::vector<std::string>& args, const MasterDataSyntax& syntax,
                         const MasterDataCheck& check, MasterDataWork work, std::ostream& out,
                         std::ostream& err) {
    if (asksForHelp(args)) {
        printUsage(syntax.command, out);
        return kExitOk;
    }
    const auto a = parseMasterDataArgs(args, syntax, err);
    if (!a) return kExitFailure;
    // The check runs before the database is opened, so argument mistakes never touch the exercise
    // file.
    if (const auto problem = check(*a)) {
        usageError(syntax.command, *problem, err);
        return kExitFailure;
    }
    return withExercise(*a, out, err, work);
}

} // namespace zorv::cli
