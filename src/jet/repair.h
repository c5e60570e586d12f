// Repair of an exercise database, never in place: a sound file is rewritten clean, a damaged
// one is salvaged row by row into a fresh file; every value is checked, broken entries are
// moved out of the journal and named, and the original is kept where the exercise list does
// not show it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace jet {

class Database;

// One thing the book check found: the entry and the line in it (counted from 1) it
// concerns, each 0 for none, and what, in Spanish.
struct BookFinding {
    std::int64_t entry = 0;
    std::int64_t line = 0;
    std::string what;
};
using BookCheck = std::function<std::vector<BookFinding>(Database& exercise)>;
using BookMending = std::function<void(Database& exercise)>;

struct RepairReport {
    bool damaged = false;         // integrity_check failed, a value or an entry was not whole
    std::string repairedPath;     // the repaired database: the original's own path
    std::string keptOriginalPath; // "<folder>/Reparaciones/<name>-AAAA-MM-DD-HHMMSS.mdb"
    // Moved out of the journal into Reparacion_Asientos / Reparacion_Renglones:
    std::vector<std::int64_t> entriesLost;       // lines without header, or header without lines
    std::vector<std::int64_t> entriesUnbalanced; // Sum(Debe) <> Sum(Haber)
    std::vector<std::int64_t> entriesIncomplete; // values the damage spoiled, or named by the
                                                 // book check
    std::int64_t linesWithoutNumber = 0;         // lines whose entry number was spoiled
    // Numbers up to the counter of which nothing at all is left (damaged files only).
    std::vector<std::int64_t> entriesVanished;
    std::int64_t valuesCleared = 0;        // set to Null
    std::int64_t rowsDropped = 0;          // a value that cannot be Null was spoiled
    std::vector<BookFinding> bookFindings; // what the book check still finds afterwards
    bool bookChecked = false;              // a book check was given and ran
    std::string summary;                   // for the user, in Spanish
};

struct RepairOptions {
    // Jet DDL of the tables the file should hold, for the ones whose own definition cannot be
    // read from the damaged file. Statements of tables it does have are left out.
    std::vector<std::string> schema;
    // The exercise's own checks (the layer does not know the book's rules), run on the
    // result before it takes the original's place: entries it names are moved out of the
    // journal like the broken ones, and what it still finds goes into the report.
    BookCheck bookCheck;
    // The exercise's own mending of what its rules set right without losing an entry (a link
    // to a grouping entry that no longer exists), run before the book check.
    BookMending mendBook;
    // For tests: called after each step ("copiada", "escrita", "conservada", "reemplazada").
    std::function<void(std::string_view step)> afterStep;
};

// Repairs the database at `path`:
//  1. refuses it while any handle, of this process too, has it open (Error 3045), and keeps
//     everyone out until done; a missing file is Error 3024, one that is not a regular file
//     3001;
//  2. works on a copy of the file and its journal or WAL, so the original is never written;
//  3. checks the password against the file's verifier (Error 3031; 3343 when the damage has
//     reached the verifier itself, since the password cannot be checked then);
//  4. finds damage with integrity_check; a sound file is rewritten with VACUUM INTO; a
//     damaged one is read table by table by rowid, skipping what cannot be read, into a
//     fresh file with the file's own schema (or `options.schema` for the tables it cannot
//     read) and a fresh password verifier;
//  5. checks every value against its column (repair_values.h), then every entry: lost,
//     unbalanced and spoiled entries are moved out of the journal (repair_entries.h), the
//     entry counter kept ahead of every number, `options.mendBook` and then
//     `options.bookCheck` run;
//  6. gives the result the original's mode and owner, keeps the original (repair_files.h)
//     and renames the result over it: at every instant the original's name holds the
//     original or the repaired file, whole.
// Other failures are the Jet error of the failing step (3026 disk full ...), with the
// original in its place. Stored queries and the layer's own settings are carried over.
RepairReport repairDatabase(const std::string& path, const std::string& password,
                            const RepairOptions& options = {});

} // namespace jet
