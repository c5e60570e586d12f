// File operations on whole databases that never lose data: copies through SQLite's backup
// (never a plain copy of a file someone may be writing), atomic moves that refuse to
// overwrite, and deletion together with the journal files SQLite keeps beside a database.
#pragma once

#include <string>

namespace zorv {

// Copies the database at `source` (opened shared with `password`) to `target` through
// jet::snapshotDatabase: a consistent, checked copy even while others write to the source;
// `target` is replaced whole or left untouched. Throws jet::Error: 3024 missing source,
// 3031 wrong password, 3260 source locked for 5 s, 3343 damaged copy, 3043 disk ...
void copyDatabase(const std::string& source, const std::string& password,
                  const std::string& target);

// Moves a database to `to` with rename(2), so it is at one name or the other, never at
// both or neither. The journal files of a database left by a crash ("-wal", "-journal")
// move with it, so no saved entry stays behind; stale ones at `to` are removed first, as
// SQLite would otherwise read them as `to`'s own. Without `replace`, an existing `to` is
// never overwritten: Error 3204. The caller makes sure nobody has either file open (an
// exclusive jet::PresenceLock on each). Other failures: Error 3043 with the system's reason.
void moveDatabase(const std::string& from, const std::string& to, bool replace);

// Gives the database at `path` a second name `kept`, with its journal files, and leaves
// `path` as it is: a hard link where the file system has them, else a copy finished under
// a temporary name. `kept` is never overwritten (Error 3204); after any failure it is
// absent. The caller makes sure nobody writes to `path` meanwhile. Other failures: Error
// 3043 with the system's reason.
void keepDatabaseAs(const std::string& path, const std::string& kept);

// Deletes a database and its journal files. A missing file is no error. The caller makes
// sure nobody has it open. Throws Error 3043 with the system's reason.
void removeDatabase(const std::string& path);

} // namespace zorv
