// Opening the database file a front end names (zorv-cli's --db, or the file of --exercise),
// so that the command line reaches a database through core like everything else; the
// handle it gets back is what the services take.
#pragma once

#include "core/common/values.h"
#include "jet/database.h"

#include <memory>
#include <string>

namespace zorv {

// Opens `path` with `password`; with `create`, creates it empty (it must not exist).
// Throws jet::Error: 3024 missing file, 3031 wrong password, 3343 not a database, 3204
// exists (create).
std::unique_ptr<jet::Database> openDatabaseFile(const std::string& path,
                                                const std::string& password, bool create = false);

// Opens (`create`: creates) the scratch database of work tables at `path`: no password,
// writes not synced to disk, since it holds nothing that is not made again.
std::unique_ptr<jet::Database> openScratchDatabase(const std::string& path, bool create);

// Opens `path` with `password` only to read it: nothing of the file is ever written, while
// the presence lock every handle takes keeps anyone from replacing it meanwhile. Throws as
// openDatabaseFile.
std::unique_ptr<jet::Database> openDatabaseFileToRead(const std::string& path,
                                                      const std::string& password);

} // namespace zorv
