// Arguments and reporting shared by the chart-of-accounts and entry-type commands.
#include "cli/master_data_cli.h"

#include "core/common/retry.h"
#include "jet/error.h"

#include <ostream>

namespace zorv::cli {

namespace {

bool isOption(const std::string& arg) {
    return arg.rfind("--", 0) == 0;
}

// One argument at `i`; returns false on a mistake.
bool take(const std::vector<std::string>& args, std::size_t& i, const MasterDataSyntax& syntax,
          MasterDataArgs& a) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if ((arg == "--db" || arg == "--password") && hasValue)
        (arg == "--db" ? a.database : a.password) = args[++i];
    else if (syntax.valueOptions.count(arg) && hasValue)
        a.values[arg] = QString::fromStdString(args[++i]);
    else if (syntax.flagOptions.count(arg))
        a.flags.insert(arg);
    else if (isOption(arg))
        return false;
    else if (a.action.empty())
        a.action = arg;
    else
        a.words.push_back(QString::fromStdString(arg));
    return true;
}

} // namespace

std::optional<QString> MasterDataArgs::value(const std::string& option) const {
    const auto at = values.find(option);
    if (at == values.end()) return std::nullopt;
    return at->second;
}

std::optional<MasterDataArgs> parseMasterDataArgs(const std::vector<std::string>& args,
                                                  const MasterDataSyntax& syntax,
                                                  std::ostream& err) {
    MasterDataArgs a;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!take(args, i, syntax, a)) {
            err << "Argumento no válido: " << args[i] << "\n\n" << syntax.usage;
            return std::nullopt;
        }
    }
    if (!syntax.actions.count(a.action)) {
        err << "Acción no válida: '" << a.action << "'.\n\n" << syntax.usage;
        return std::nullopt;
    }
    if (a.database.empty()) {
        err << "Falta --db ARCHIVO.\n\n" << syntax.usage;
        return std::nullopt;
    }
    return a;
}

namespace {

int withExercise(const MasterDataArgs& args, std::ostream& out, std::ostream& err,
                 MasterDataWork work) {
    std::unique_ptr<jet::Database> db;
    try {
        db = jet::Database::open(args.database, {.password = args.password});
    } catch (const jet::Error& e) {
        err << "Error " << e.number() << ": " << e.description() << "\n";
        return kExitFailure;
    }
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
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << syntax.usage;
        return kExitOk;
    }
    const auto a = parseMasterDataArgs(args, syntax, err);
    if (!a) return kExitFailure;
    if (const auto problem = check(*a)) {
        err << *problem << "\n";
        return kExitFailure;
    }
    return withExercise(*a, out, err, work);
}

std::optional<bool> parseYesNo(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t == QStringLiteral("si") || t == QStringLiteral("sí") || t == QStringLiteral("s"))
        return true;
    if (t == QStringLiteral("no") || t == QStringLiteral("n")) return false;
    return std::nullopt;
}

} // namespace zorv::cli
