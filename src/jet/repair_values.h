// Private to the SQL layer's repair: every value of a repaired database checked against its
// column's Jet type, so that what damage made of a value cannot reach a report or a service.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

struct sqlite3;

namespace jet {

struct ValueCleaning {
    std::int64_t valuesCleared = 0; // set to Null
    std::int64_t rowsDropped = 0;   // a value that cannot be Null could not be kept
    // Per table (as named in the file): the rowids of the rows changed and of those dropped.
    std::map<std::string, std::set<std::int64_t>> clearedRows;
    std::map<std::string, std::set<std::int64_t>> droppedRows;
};

// Checks every value of every table of `db` but the layer's own and SQLite's, in one
// transaction, before anything else reads them:
//  1. a date must be the storage text of a date Jet can hold;
//  2. a text must be valid UTF-8 without NUL, and no longer than its TEXT(n);
//  3. a number must be of its column's kind and in its range (Byte, Integer, Long, Boolean,
//     Single; Double and Currency only finite and numeric);
//  4. a value that fails becomes Null; where the column may not be Null, the row is dropped.
// Raises the Jet error of a failure to write.
ValueCleaning cleanValues(sqlite3* db);

} // namespace jet
