// Opening the database a command's arguments name.
#include "cli/open_database.h"

#include <ostream>

namespace zorv::cli {

// A jet::Error keeps its own engine number; any other exception is reported under
// jet::kErrReserved with its what() text, so every message has the same "Error N:" form.
void reportError(const std::exception& error, std::ostream& err) {
    if (const auto* jetError = dynamic_cast<const jet::Error*>(&error))
        err << "Error " << jetError->number() << ": " << jetError->description() << "\n";
    else
        err << "Error " << jet::kErrReserved << ": " << error.what() << "\n";
}

std::unique_ptr<jet::Database> openDatabase(const CommandArgs& args, std::ostream& err,
                                            bool create) {
    // The password is resolved first; if that fails, resolvePassword has already written the
    // reason and no file is opened.
    const auto password = resolvePassword(args, err);
    if (!password) return nullptr;
    try {
        return openDatabaseFile(databaseFile(args), *password, create);
    } catch (const jet::Error& e) {
        reportError(e, err);
        return nullptr;
    }
}

} // namespace zorv::cli
