// A SQLite VFS for tests that fails one chosen write, sync or truncate, in the manner of
// SQLite's own fault simulation: it proves a save lands whole or not at all.
#pragma once

#include <sqlite3.h>

namespace zorv::test {

// A shim over the default unix VFS, registered as "zorv_faulty" (never as the default).
// Open a connection on it with sqlite3_open_v2(path, &db, flags, FaultVfs::kName).
// Writes, syncs and truncates of every file opened through it (database, journal, WAL)
// are counted together, across all connections.
class FaultVfs {
public:
    static constexpr const char* kName = "zorv_faulty";

    // Registers the VFS; later calls do nothing.
    static void install();
    // Makes the `nth` write, sync or truncate counted from now (1 = the very next) fail
    // with `errcode`; the ones after it succeed again.
    static void failAfter(int nth, int errcode = SQLITE_IOERR_WRITE);
    // Cancels a pending failure and zeroes the counts.
    static void reset();
    // Writes, syncs and truncates since install() or the last reset().
    static int operationCount();
    // Failures injected since the last reset(): 0 when the chosen operation never came.
    static int failureCount();
};

} // namespace zorv::test
