// Files written whole or not at all: every file the program writes (reports, exports,
// snapshots, repaired databases) is made as a temporary file beside its target and renamed
// over it only once it is complete and on the disk.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace jet {

// Refuses a target that exists and is not a regular file (a pipe, a device, a folder): the
// rename would replace it with a regular file. Error 3001 naming the path. A missing target,
// or a link to a regular file, is fine.
void requireRegularTarget(const std::string& target);

// A new file for `target`, written under a temporary name in the target's folder:
//  1. the target is checked with requireRegularTarget; a link is followed, so the file it
//     points at is the one replaced;
//  2. the temporary file is created exclusively (O_EXCL), never reusing a name, with the mode
//     of the file it replaces (0666 less the umask for a new one);
//  3. the caller writes it through write(), through descriptor(), or by its path() (SQLite,
//     libraries that open a name);
//  4. commit() syncs it, checks its size when known, syncs and closes it, renames it over the
//     target and syncs the folder, so that after a crash the target is the old file or the
//     new one, complete;
//  5. any failure, or destruction without commit(), removes the temporary file (and the
//     journal files SQLite may have left beside it); the target stays as it was.
// Errors are jet::Error naming the file: 3026 disk full, 3027 read-only (folder, mount,
// permission), 3024 missing folder, 3043 any other failure of the system (with its reason).
class AtomicFile {
public:
    explicit AtomicFile(const std::string& target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::string& target() const { return m_target; }
    const std::string& path() const { return m_path; } // the temporary file
    int descriptor() const { return m_fd; }            // open for writing until commit()

    // Closes the descriptor for a writer that opens the file by its name. SQLite needs this:
    // closing a second descriptor of its database would drop the locks it holds on it.
    void handOver();

    // Appends all of `bytes`, or throws.
    void write(std::string_view bytes);
    // Gives the file `mode` (and, when the process may, `owner`'s uid and gid) instead of the
    // replaced file's.
    void setMode(mode_t mode);
    void setOwner(uid_t uid, gid_t gid);
    // Puts the file in place (see 4 above). `expectedSize` is checked against the file's size;
    // without it, the bytes given to write() are (when it was used).
    void commit(std::optional<std::size_t> expectedSize = std::nullopt);

private:
    std::string m_target;
    std::string m_path;
    int m_fd = -1;
    std::size_t m_written = 0;
    bool m_committed = false;
};

// Writes `bytes` to `target` through an AtomicFile.
void writeFileAtomically(const std::string& target, std::string_view bytes);

// Syncs the folder holding `path`, so that a rename or a new name in it reaches the disk;
// file systems that cannot sync a folder are let be.
void syncFolderOf(const std::string& path);

// Throws the Jet error for the system error `errnum` met while working on `path` (see the
// numbers above).
[[noreturn]] void raiseFileError(int errnum, const std::string& path);

} // namespace jet
