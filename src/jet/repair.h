// Repair of an exercise database, never in place: a sound file is rewritten clean, a damaged
// one is salvaged row by row into a fresh file, and the entries lost or left unbalanced are
// listed. The original is always kept beside the result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jet {

struct RepairReport {
    bool damaged = false;                  // integrity_check failed or some entry was not whole
    std::string repairedPath;              // the repaired database: the original's own path
    std::string keptOriginalPath;          // the original as it was ("Cuentas.bak.mdb")
    std::vector<std::int64_t> entriesLost; // a header without lines, or lines without it
    std::vector<std::int64_t> entriesUnbalanced; // Sum(Debe) <> Sum(Haber)
    std::string summary;                         // for the user, in Spanish
};

struct RepairOptions {
    // Jet DDL of the tables the file should hold, for the ones whose own definition cannot be
    // read from the damaged file. Statements of tables it does have are left out.
    std::vector<std::string> schema;
};

// Repairs the database at `path`:
//  1. refuses it while any handle, of this process too, has it open (Error 3045), and keeps
//     everyone out until done; a missing file is Error 3024;
//  2. works on a copy of the file and its journal or WAL, so the original is never written;
//  3. checks the password against the file's verifier (Error 3031; 3343 when the damage has
//     reached the verifier itself, since the password cannot be checked then);
//  4. finds damage with integrity_check and the entry check (every header in Asientos has
//     lines in Asientos_Items, every line has its header, each entry's Sum(Debe) equals its
//     Sum(Haber)); the entry check is left out where those tables do not exist;
//  5. a sound file is rewritten with VACUUM INTO; a damaged one is read table by table by
//     rowid, skipping what cannot be read, into a fresh file with the file's own schema (or
//     `options.schema` for the tables it cannot read) and a fresh password verifier;
//  6. renames the original to a free "<name>.bak.mdb" (then ".bak2.mdb" ...) with its
//     journal or WAL, and the result to the original's name.
// Other failures are the Jet error of the failing step (3043 disk ...), with the original in
// its place. Stored queries and the layer's own settings are carried over.
RepairReport repairDatabase(const std::string& path, const std::string& password,
                            const RepairOptions& options = {});

} // namespace jet
