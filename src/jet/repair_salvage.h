// Private to the SQL layer: reading what can still be read of a damaged database into a fresh
// one, and the plain connections the repair works with (repair.cpp, repair_salvage.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace jet {

class Database;

struct RawCloser {
    void operator()(sqlite3* db) const;
};
using RawConnection = std::unique_ptr<sqlite3, RawCloser>;

// Opens a database file read-write with extended result codes and the layer's functions and
// collation (indexes on text need JETTEXT). When `tolerant`, the schema loads whatever parts
// of it parse (writable_schema), so a damaged definition does not hide the rest. Raises the
// Jet error of a failure.
RawConnection openRawDatabase(const std::string& path, bool tolerant);

struct SalvageResult {
    std::int64_t rows = 0;                     // rows copied
    std::int64_t rowsRefused = 0;              // read but refused by a constraint (duplicates)
    std::vector<std::string> partialTables;    // some part could not be read
    std::vector<std::string> unreadableTables; // no definition, or not a row could be read
};

// Copies the schema and every readable row of the database at `damagedPath` into `fresh`, an
// empty database of ours whose password verifier is already written. `damagedPath` must be a
// private copy: schema rows that no longer parse are rewritten in it from `fallbackSchema`
// (Jet DDL), which also defines in `fresh` the tables the damaged file cannot. Rows whose
// header was lost are kept (foreign keys are not checked while copying). The verifier of the
// damaged file is not copied. Failures reading the damaged file are skipped and reported;
// a failure writing `fresh` raises its Jet error.
SalvageResult salvageDatabase(const std::string& damagedPath, Database& fresh,
                              const std::vector<std::string>& fallbackSchema);

} // namespace jet
