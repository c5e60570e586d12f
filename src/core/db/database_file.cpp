// Opening a named database file.
#include "core/db/database_file.h"

#include "jet/durability.h"

namespace zorv {

std::unique_ptr<jet::Database> openDatabaseFile(const std::string& path,
                                                const std::string& password, bool create) {
    return jet::Database::open(path, {.password = password, .create = create});
}

std::unique_ptr<jet::Database> openScratchDatabase(const std::string& path, bool create) {
    auto db = jet::Database::open(path, {.create = create});
    jet::skipSync(db->handle());
    return db;
}

std::unique_ptr<jet::Database> openDatabaseFileToRead(const std::string& path,
                                                      const std::string& password) {
    return jet::Database::open(path, {.password = password, .readOnly = true});
}

} // namespace zorv
