// What the commands of zorv-cli share.
#include "cli/command.h"

#include "core/common/user_settings.h"

#include <cstdlib>

namespace zorv::cli {

std::string defaultDatabasePassword() {
    const char* fromEnvironment = std::getenv("ZORV_DB_PASSWORD");
    if (fromEnvironment) return fromEnvironment;
    return UserSettings::forUser()->databasePassword().toStdString();
}

} // namespace zorv::cli
