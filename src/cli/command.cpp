// What the commands of zorv-cli share.
#include "cli/command.h"

#include "jet/defaults.h"

#include <cstdlib>

namespace zorv::cli {

std::string defaultDatabasePassword() {
    const char* fromEnvironment = std::getenv("ZORV_DB_PASSWORD");
    return fromEnvironment ? fromEnvironment : jet::kDefaultDatabasePassword;
}

} // namespace zorv::cli
