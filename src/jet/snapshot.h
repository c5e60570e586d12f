// A consistent, checked copy of a database that may be open and being written, taken with
// SQLite's online backup (never a plain file copy, which can catch a save half done).
#pragma once

#include <string>

struct sqlite3;

namespace jet {

// Copies the main database of `source` to `destinationPath`:
//  1. into a temporary file in the destination's folder, page by page, inside one read
//     transaction, so writers of other processes go on (in WAL) and cannot tear the copy;
//  2. sets the copy's journal mode to DELETE (a single self-contained file);
//  3. checks it with integrity_check: Error 3343 when it is not "ok";
//  4. syncs it to disk and renames it over the destination, then syncs the folder.
// The destination is replaced whole or left untouched; nothing temporary is left behind.
// When `source` has a read transaction open, the copy holds what that connection sees; a
// write transaction open on it is Error 3001 (SQLite cannot copy through it). While other
// connections keep the source locked for 5 s: Error 3260. Other failures: the Jet error of
// SQLite's code (3043 disk ...).
void snapshotDatabase(sqlite3* source, const std::string& destinationPath);

} // namespace jet
