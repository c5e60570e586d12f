// What the commands of zorv-cli share.
#include "cli/command.h"

#include "core/db/database_file.h"

#include <cstdlib>

namespace zorv::cli {

std::string defaultDatabasePassword() {
    const char* fromEnvironment = std::getenv("ZORV_DB_PASSWORD");
    return fromEnvironment ? fromEnvironment : builtInDatabasePassword();
}

} // namespace zorv::cli
