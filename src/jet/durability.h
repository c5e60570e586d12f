// How a database is kept safe where it lives: WAL on a local disk, the rollback journal with
// extra syncs on a network folder (WAL is unsafe across hosts), and the busy timeout.
#pragma once

#include <string>

struct sqlite3;

namespace jet {

// How long a statement waits for another connection's lock before it fails as locked: the
// retry rule's silent seconds.
inline constexpr int kBusyTimeoutMs = 5000;

enum class StorageKind { Local, Network };

// Where `folder` lives, by the file system type: NFS, SMB/CIFS, FUSE, 9P, Ceph, AFS, Coda
// and NCP are Network, everything else (or a folder that cannot be examined) Local.
// The environment variable ZORV_STORAGE=network|local overrides the answer.
StorageKind storageKindOf(const std::string& folder);

// Sets up a freshly opened connection: busy timeout of 5 s (the retry rule's silent
// seconds), foreign_keys=ON, and the journal for `kind`:
//   Local:   journal_mode=WAL, synchronous=FULL; when the file system refuses WAL,
//            journal_mode=DELETE, synchronous=EXTRA.
//   Network: journal_mode=DELETE, synchronous=EXTRA.
// A read-only connection keeps the journal mode the file has. Each setting is read back.
// Returns the Spanish description of what is in force, for the user. Throws the Jet error
// when a setting cannot be made (3260 at once when another connection has the file open in
// WAL and it must leave it: see leaveWalForNetwork in database.cpp for the wait).
std::string applyDurability(sqlite3* db, StorageKind kind);

// For a database of work tables only: writes are no longer synced to disk. A crash of the
// program loses nothing (the journal still rolls a broken write back); a power cut may
// damage the file, which holds nothing that is not made again.
void skipSync(sqlite3* db);

} // namespace jet
