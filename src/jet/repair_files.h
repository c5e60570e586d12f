// Private to the SQL layer's repair: the original kept where the exercise list does not show
// it, and the files SQLite keeps beside a database.
#pragma once

#include <string>

namespace jet {

// The folder beside the exercises where repaired originals are kept.
inline constexpr const char* kRepairFolder = "Reparaciones";

// Copies the database with its journal or WAL, so that opening the copy recovers what
// opening the original would. Raises 3043 (or the file error) on failure.
void copyWithCompanions(const std::string& from, const std::string& to);

// Keeps the original at "<folder>/Reparaciones/<name>-AAAA-MM-DD-HHMMSS<ext>" (a free name):
//  1. a hard link when the file system has them, so contents, mode, owner and times are the
//     original's own; otherwise a copy written whole, with the original's mode;
//  2. its journal or WAL, left by a crash, moved there with it: left beside the repaired
//     file, SQLite would read them as the repaired file's own.
// The original stays at its name until the caller renames the result over it. Returns the
// kept path; raises the file's Jet error.
std::string keepOriginal(const std::string& path);

} // namespace jet
