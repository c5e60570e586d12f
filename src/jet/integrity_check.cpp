// integrity_check, not quick_check: only the full check notices most single-bit damage.
#include "jet/integrity_check.h"

#include "jet/sqlite_error.h"

#include <sqlite3.h>

namespace jet {

std::vector<std::string> integrityProblems(Database& db) {
    sqlite3* handle = db.handle();
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(handle, "PRAGMA integrity_check", -1, &statement, nullptr);
    std::vector<std::string> problems;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
        if (rc != SQLITE_ROW) break;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const std::string line = text ? text : "";
        if (line != "ok") problems.push_back(line);
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) raiseSqlite(handle, rc);
    return problems;
}

} // namespace jet
