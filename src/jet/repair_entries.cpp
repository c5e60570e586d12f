// The entry checks of a repaired exercise and the moving of broken entries out of the
// journal, on the plain connection the repair works with.
#include "jet/repair_entries.h"
#include "jet/raw_statement.h"

#include "jet/catalog.h"
#include "jet/sqlite_error.h"
#include "jet/text.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace jet {

namespace {

using raw::prepare;
using raw::Statement;

// Numbers beyond the highest one found by more than this are the counter's damage, not
// entries: they are not listed one by one.
constexpr std::int64_t kMostVanished = 100000;

// Steps a statement that returns no rows and resets it at once, so moveRows can rebind and step
// the same statement for the next number; anything but SQLITE_DONE is raised as the connection's
// error.
void stepDone(sqlite3* db, sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) raiseSqlite(db, rc);
}

// Collects the first column of every row as a 64-bit integer (a Null reads as 0); an error partway
// through raises rather than returning a short list.
std::vector<std::int64_t> numbersOf(sqlite3* db, const std::string& sql) {
    std::vector<std::int64_t> numbers;
    Statement statement = prepare(db, sql);
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
        numbers.push_back(sqlite3_column_int64(statement.get(), 0));
    if (rc != SQLITE_DONE) raiseSqlite(db, rc);
    return numbers;
}

// Gives the first value, or 0 when there is no row; the queries passed here use coalesce or count,
// so they always yield one row.
std::int64_t numberOf(sqlite3* db, const std::string& sql) {
    const auto numbers = numbersOf(db, sql);
    return numbers.empty() ? 0 : numbers.front();
}

// The tables the entry numbers of the file are in.
std::vector<std::string> numberedTables(sqlite3* db) {
    // The set-aside tables are included so that numbers already moved out still count as given:
    // they keep the counter above them and are not reported as vanished.
    std::vector<std::string> tables;
    for (const char* table : {"Asientos", "Asientos_Items", kSetAsideHeaders, kSetAsideLines})
        if (hasTable(db, table)) tables.emplace_back(table);
    return tables;
}

// Takes the maximum over every numbered table present, or 0 when none holds a number: with 40 the
// highest in Asientos and 57 in Reparacion_Asientos, the result is 57.
std::int64_t highestNumber(sqlite3* db) {
    std::int64_t highest = 0;
    for (const std::string& table : numberedTables(db))
        highest = std::max(highest, numberOf(db, "SELECT coalesce(max(Asiento), 0) FROM " +
                                                     quoteIdentifier(table)));
    return highest;
}

// Gives 0 both when Numeros is missing and when it is empty, which vanishedNumbers reads as having
// no counter.
std::int64_t counterOf(sqlite3* db) {
    if (!hasTable(db, "Numeros")) return 0;
    return numberOf(db, "SELECT coalesce(max(Asiento), 0) FROM Numeros");
}

std::vector<std::int64_t> vanishedNumbers(sqlite3* db) {
    // The counter says how far the numbers went; a higher number found is the damage's.
    const std::int64_t found = highestNumber(db);
    const std::int64_t counter = counterOf(db);
    // Counter 120 with highest found 100 gives last 120, so 101..120 are listed along with any
    // gaps below; counter 80 gives last 80 and only 1..80 is checked; counter 500000 with found
    // 100 exceeds kMostVanished, so last drops to 100; no counter gives last = found.
    std::int64_t last = counter > 0 ? counter : found;
    if (last - found > kMostVanished) last = found;
    // Indexed by number, with slot 0 unused; the BETWEEN bound keeps every marked index within
    // 1..last, and a last of 0 or less yields an empty list.
    std::vector<bool> present(std::size_t(std::max<std::int64_t>(last, 0)) + 1, false);
    for (const std::string& table : numberedTables(db))
        for (std::int64_t n :
             numbersOf(db, "SELECT DISTINCT Asiento FROM " + quoteIdentifier(table) +
                               " WHERE Asiento BETWEEN 1 AND " + std::to_string(last)))
            present[std::size_t(n)] = true;
    std::vector<std::int64_t> vanished;
    for (std::int64_t n = 1; n <= last; ++n)
        if (!present[std::size_t(n)]) vanished.push_back(n);
    return vanished;
}

struct ColumnDeclaration {
    std::string name;
    std::string declared;
};

std::vector<ColumnDeclaration> columnsOf(sqlite3* db, const std::string& table) {
    std::vector<ColumnDeclaration> columns;
    Statement info = prepare(db, "PRAGMA main.table_info(" + quoteIdentifier(table) + ")");
    while (sqlite3_step(info.get()) == SQLITE_ROW) {
        std::string declared = raw::columnText(info.get(), 2);
        // The set-aside copy keeps a COUNTER's value as a plain number.
        if (sqlite3_column_int(info.get(), 5) > 0 && equalsIgnoreCase(declared, "INTEGER"))
            declared = "LONG";
        columns.push_back({raw::columnText(info.get(), 1), declared});
    }
    return columns;
}

// The table is created only once, and a later call keeps its first columns. The definition holds
// only names and declared types, with no key, Not Null or unique constraint, so any journal row
// can be stored, followed by Motivo.
void createSetAsideTable(sqlite3* db, const char* name, const std::string& from) {
    if (hasTable(db, name)) return;
    std::string definition;
    for (const ColumnDeclaration& column : columnsOf(db, from))
        definition += quoteIdentifier(column.name) + " " + column.declared + ", ";
    execRaw(db,
            "CREATE TABLE " + quoteIdentifier(name) + " (" + definition + "\"Motivo\" TEXT(255))");
}

// The columns both tables have, quoted and joined.
std::string sharedColumns(sqlite3* db, const char* setAside, const std::string& from) {
    // Matches names case-insensitively and lists them in the set-aside table's order and spelling,
    // because an existing set-aside table may differ from the journal table's columns; Motivo is
    // filled separately as ?2.
    std::string list;
    const auto source = columnsOf(db, from);
    for (const ColumnDeclaration& column : columnsOf(db, setAside))
        for (const ColumnDeclaration& other : source)
            if (equalsIgnoreCase(column.name, other.name))
                list += (list.empty() ? "" : ", ") + quoteIdentifier(column.name);
    return list;
}

// Copies the rows of `from` matching `where` (with ?1 the entry number) into `setAside`
// and deletes them; returns how many moved.
std::int64_t moveRows(sqlite3* db, const char* setAside, const std::string& from,
                      const std::string& where, const std::string& reason,
                      const std::vector<std::int64_t>& numbers) {
    // The set-aside table is created even when `numbers` is empty.
    createSetAsideTable(db, setAside, from);
    const std::string columns = sharedColumns(db, setAside, from);
    Statement copy = prepare(db, "INSERT INTO " + quoteIdentifier(setAside) + " (" + columns +
                                     ", \"Motivo\") SELECT " + columns + ", ?2 FROM " +
                                     quoteIdentifier(from) + " WHERE " + where);
    Statement remove = prepare(db, "DELETE FROM " + quoteIdentifier(from) + " WHERE " + where);
    // The reason is bound once as ?2; bindings survive the resets that stepDone makes, so only ?1
    // changes from one number to the next.
    sqlite3_bind_text(copy.get(), 2, reason.c_str(), -1, SQLITE_TRANSIENT);
    std::int64_t moved = 0;
    for (std::int64_t number : numbers) {
        sqlite3_bind_int64(copy.get(), 1, number);
        sqlite3_bind_int64(remove.get(), 1, number);
        // Each copy runs before its delete, so every removed row already has its set-aside copy;
        // both run inside the caller's transaction.
        stepDone(db, copy.get());
        stepDone(db, remove.get());
        // sqlite3_changes reports the delete just stepped, so the total is the rows taken out of
        // the journal, for example 4 for an entry of four lines.
        moved += sqlite3_changes(db);
    }
    return moved;
}

} // namespace

// The comparison ignores case, and only tables count, not views or indexes; a failing step reads
// as absent.
bool hasTable(sqlite3* db, const char* name) {
    Statement statement = prepare(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND "
                                      "name = ?1 COLLATE NOCASE");
    sqlite3_bind_text(statement.get(), 1, name, -1, SQLITE_TRANSIENT);
    return sqlite3_step(statement.get()) == SQLITE_ROW;
}

// Amounts are integers of ten-thousandths; total() sums them as doubles, exact far beyond any
// ledger, and never fails on a value the damage made huge. When one of the two tables could
// not be salvaged at all, every entry of the other is lost.
EntryFindings findBrokenEntries(sqlite3* db, bool withVanished) {
    const bool headers = hasTable(db, "Asientos");
    const bool lines = hasTable(db, "Asientos_Items");
    EntryFindings found;
    // When only one of the two tables exists, every number it holds is lost; lines with a Null
    // number are not listed.
    if (headers && !lines)
        found.lost = numbersOf(db, "SELECT Asiento FROM Asientos ORDER BY 1");
    else if (lines && !headers)
        found.lost = numbersOf(db, "SELECT DISTINCT Asiento FROM Asientos_Items WHERE Asiento "
                                   "IS NOT NULL ORDER BY 1");
    // When either table is missing, no unbalanced entries, unnumbered lines or vanished numbers
    // are looked for; with neither table the findings are empty.
    if (!headers || !lines) return found;
    // Headers without any line, then line numbers without a header; UNION drops duplicates, so
    // each number appears once.
    found.lost = numbersOf(db, "SELECT Asiento FROM Asientos AS a WHERE NOT EXISTS (SELECT 1 FROM "
                               "Asientos_Items AS i WHERE i.Asiento = a.Asiento) "
                               "UNION SELECT Asiento FROM Asientos_Items AS i WHERE Asiento IS NOT "
                               "NULL AND NOT EXISTS (SELECT 1 FROM Asientos AS a WHERE a.Asiento = "
                               "i.Asiento) ORDER BY 1");
    // Only entries with a header are checked, so this list and `lost` never share a number, and
    // lines with a Null number never match. total() skips Null amounts: lines of 150000 and 50000
    // in Debe against one of 200000 in Haber balance.
    found.unbalanced =
        numbersOf(db, "SELECT Asiento FROM Asientos_Items AS i WHERE EXISTS (SELECT 1 FROM "
                      "Asientos AS a WHERE a.Asiento = i.Asiento) GROUP BY Asiento HAVING "
                      "total(Debe) <> total(Haber) ORDER BY 1");
    // These lines are counted rather than listed, since they have no number; setEntriesAside moves
    // them when withoutNumber is set.
    found.linesWithoutNumber =
        numberOf(db, "SELECT count(*) FROM Asientos_Items WHERE Asiento IS NULL");
    if (withVanished) found.vanished = vanishedNumbers(db);
    return found;
}

std::set<std::int64_t> entriesOfRows(sqlite3* db, const std::string& table,
                                     const std::set<std::int64_t>& rowids) {
    std::set<std::int64_t> numbers;
    // Only the two journal tables map rowids to entries; any other table gives an empty set.
    if (!equalsIgnoreCase(table, "Asientos") && !equalsIgnoreCase(table, "Asientos_Items"))
        return numbers;
    Statement select = prepare(db, "SELECT Asiento FROM " + quoteIdentifier(table) +
                                       " WHERE rowid = ?1 AND Asiento IS NOT NULL");
    // A rowid that no longer exists, or whose Asiento is Null, adds nothing; several lines of one
    // entry give its number only once.
    for (std::int64_t rowid : rowids) {
        sqlite3_bind_int64(select.get(), 1, rowid);
        if (sqlite3_step(select.get()) == SQLITE_ROW)
            numbers.insert(sqlite3_column_int64(select.get(), 0));
        sqlite3_reset(select.get());
    }
    return numbers;
}

std::int64_t setEntriesAside(sqlite3* db, const std::set<std::int64_t>& numbers,
                             const std::string& reason, bool withoutNumber) {
    const std::vector<std::int64_t> list(numbers.begin(), numbers.end());
    std::int64_t moved = 0;
    // IMMEDIATE takes the write lock at once, so the moves of all entries commit or roll back
    // together.
    execRaw(db, "BEGIN IMMEDIATE");
    try {
        if (hasTable(db, "Asientos_Items")) {
            // Lines are moved before headers, each only when its table is present; a present
            // source table gets its set-aside table even for an empty set.
            moved += moveRows(db, kSetAsideLines, "Asientos_Items", "Asiento = ?1", reason, list);
            if (withoutNumber)
                moved += moveRows(db, kSetAsideLines, "Asientos_Items",
                                  "Asiento IS NULL AND ?1 = 0", reason, {0});
        }
        if (hasTable(db, "Asientos"))
            moved += moveRows(db, kSetAsideHeaders, "Asientos", "Asiento = ?1", reason, list);
        execRaw(db, "COMMIT");
    } catch (...) {
        // The rollback's own result is ignored, so the first error is the one that propagates.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return moved;
}

void keepCounterAhead(sqlite3* db) {
    if (!hasTable(db, "Numeros")) return;
    // The set-aside tables are included, so a number moved out is never given again.
    const std::string highest = std::to_string(highestNumber(db));
    // An empty Numeros gets one row holding the highest number (0 when there are no entries);
    // otherwise only rows below it or Null are raised, never lowered: 40 becomes 57, 60 stays 60.
    if (numberOf(db, "SELECT count(*) FROM Numeros") == 0)
        execRaw(db, "INSERT INTO Numeros (Asiento) VALUES (" + highest + ")");
    else
        execRaw(db, "UPDATE Numeros SET Asiento = " + highest +
                        " WHERE Asiento IS NULL OR "
                        "Asiento < " +
                        highest);
}

} // namespace jet
