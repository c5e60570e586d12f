// Raw SQLite statements for the repair, which works on files the layer cannot open: a
// statement that finalizes itself, and the reads the salvage and its checks share.
#pragma once

#include "jet/sqlite_error.h"

#include <sqlite3.h>

#include <memory>
#include <string>

namespace jet::raw {

struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

// Throws the layer's error when the text does not prepare.
inline Statement prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        raiseSqlite(db, rc);
    }
    return Statement(statement);
}

// The column as text, "" for Null.
inline std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

} // namespace jet::raw
