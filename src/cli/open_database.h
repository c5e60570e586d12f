// Opening the database a command's arguments name, the same way for every command.
#pragma once

#include "cli/command_args.h"
#include "core/db/database_file.h"

#include <iosfwd>
#include <memory>

namespace zorv::cli {

// Writes a database error as every command does: "Error N: descripción".
void reportError(const std::exception& error, std::ostream& err);

// The database of `args` (--db, or the file of --exercise) opened with the password they
// name (resolvePassword); created empty when `create`. Null, with "Error N: descripción"
// or the password file's problem on `err`, when it cannot be opened.
std::unique_ptr<jet::Database> openDatabase(const CommandArgs& args, std::ostream& err,
                                            bool create = false);

} // namespace zorv::cli
