// SQLite's own integrity check of an open database, for the book check and its callers.
#pragma once

#include "jet/database.h"

#include <string>
#include <vector>

namespace jet {

// What PRAGMA integrity_check finds (up to 100 messages), empty when the file is sound.
// Throws jet::Error when the check itself cannot run.
std::vector<std::string> integrityProblems(Database& db);

} // namespace jet
