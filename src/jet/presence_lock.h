// Marks a database as open: every handle holds a shared lock on a sidecar file beside it
// (Cuentas2024.mdb -> Cuentas2024.ldb), so replacing, renaming or deleting it can be refused.
#pragma once

#include <memory>
#include <string>

namespace jet {

// The sidecar of a database: same folder, the base name with ".ldb" in place of the
// extension ("/d/Cuentas2024.mdb" -> "/d/Cuentas2024.ldb", "/d/Datos" -> "/d/Datos.ldb");
// a database itself named *.ldb gets "*.ldb.ldb", never its own file.
std::string sidecarPath(const std::string& dbPath);

// A lock on a database's sidecar, held until destroyed.
//
// The locks are Linux open-file-description locks on the whole sidecar, never on the
// database file itself: closing any descriptor of a file drops all of a process's classic
// POSIX locks on it (SQLite's included), while these belong to our own descriptor only.
// They also conflict between two handles of the same process, and the kernel releases them
// when the holder exits or is killed.
//
// The last handle to go deletes the sidecar, but only while it holds the lock exclusively;
// every locker checks after locking that the path still names the file it locked and starts
// over otherwise, so two processes can never end up locking different files.
class PresenceLock {
public:
    // A shared lock, as every open handle takes. Error 3045 when someone holds it
    // exclusively. In a read-only folder without a sidecar nobody can hold one, and the
    // returned lock holds nothing.
    static std::unique_ptr<PresenceLock> shared(const std::string& dbPath);
    // An exclusive lock, for an exclusive open or before replacing, renaming or deleting
    // the file. Error 3045 when any handle, of this process too, holds a lock; 3043 when
    // the sidecar cannot be created or written.
    static std::unique_ptr<PresenceLock> exclusive(const std::string& dbPath);

    ~PresenceLock();
    PresenceLock(const PresenceLock&) = delete;
    PresenceLock& operator=(const PresenceLock&) = delete;

    bool isExclusive() const { return m_exclusive; }

private:
    PresenceLock(int fd, bool exclusive, std::string sidecar);

    int m_fd; // -1 when nothing could be locked (read-only folder)
    bool m_exclusive;
    std::string m_sidecar;
};

// True while any handle anywhere, this process included, holds a lock on the database's
// sidecar. A missing sidecar means nobody has the database open. Takes no lock itself.
bool isDatabaseInUse(const std::string& dbPath);

} // namespace jet
