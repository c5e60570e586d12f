// Loading the book into an exercise-style database: through the SQL layer with prepared
// Jet INSERTs and bound values, or by hand with raw SQLite statements on the same schema.
#pragma once

#include "book_source.h"

#include <cstdint>
#include <memory>
#include <string>

struct sqlite3;

namespace jet {
class Database;
}

namespace bench {

// Creates `path` (replacing any old file) with the three tables in Jet DDL.
std::unique_ptr<jet::Database> createExerciseDatabase(const std::string& path);

// Both insert every account, entry and line in one transaction, each entry's header
// before its lines; they return a checksum of the values written.
std::uint64_t loadThroughLayer(jet::Database& db, const Book& book);
std::uint64_t loadRaw(sqlite3* db, const Book& book);

} // namespace bench
