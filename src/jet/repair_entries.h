// Private to the SQL layer's repair: the entries of a repaired exercise checked whole, and
// those that are not moved out of the journal into tables of their own, so the book the
// program opens holds only whole, balanced entries.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

namespace jet {

// Where the repair puts what it takes out of the journal: the headers and the lines, with
// the columns of Asientos and Asientos_Items and a "Motivo".
inline constexpr const char* kSetAsideHeaders = "Reparacion_Asientos";
inline constexpr const char* kSetAsideLines = "Reparacion_Renglones";

struct EntryFindings {
    std::vector<std::int64_t> lost;       // lines without their header, or a header without lines
    std::vector<std::int64_t> unbalanced; // Sum(Debe) <> Sum(Haber)
    std::vector<std::int64_t> vanished;   // numbers up to the counter with nothing left at all
    std::int64_t linesWithoutNumber = 0;  // lines whose entry number could not be kept
};

// The checks of a repaired file; nothing when it has no entry tables. `withVanished` looks
// for numbers gone without a trace between 1 and the last number given (Numeros.Asiento, or
// the highest found without it); they are the damage's only in a damaged file.
EntryFindings findBrokenEntries(sqlite3* db, bool withVanished);

// The numbers of the entries that the rows `rowids` of `table` (Asientos or Asientos_Items)
// belong to; nothing for other tables.
std::set<std::int64_t> entriesOfRows(sqlite3* db, const std::string& table,
                                     const std::set<std::int64_t>& rowids);

// Moves the header and lines of each entry of `numbers` (and, when `withoutNumber`, every
// line whose Asiento is Null) into the set-aside tables, with `reason` as their Motivo.
// Returns the number of rows moved. One transaction; raises the Jet error of a failure.
std::int64_t setEntriesAside(sqlite3* db, const std::set<std::int64_t>& numbers,
                             const std::string& reason, bool withoutNumber = false);

// Numeros.Asiento is raised to the highest entry number the file mentions (journal or set
// aside), and the row written when the damage took it, so no number is given twice.
void keepCounterAhead(sqlite3* db);

bool hasTable(sqlite3* db, const char* name);

} // namespace jet
