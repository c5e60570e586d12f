// What `zorv-cli backup` and `restore` share: the exercise their arguments name (its name,
// file and password) and the exit status of an outcome.
#pragma once

#include "cli/command_args.h"
#include "core/backup/backup_archive.h"

#include <QString>

#include <iosfwd>
#include <optional>

namespace zorv::cli {

struct BackupTarget {
    QString name;         // --exercise, or the base name of --db's file
    QString databasePath; // the exercise's file
    QString password;
};

// Nothing, with the reason on `err`, when the password file cannot be read.
std::optional<BackupTarget> backupTarget(const CommandArgs& args, std::ostream& err);

// The folder given with `option`; nothing, with the usage, when it is missing.
std::optional<QString> folderOption(const CommandArgs& args, const CommandSyntax& syntax,
                                    const std::string& option, std::ostream& err);

// 0 for Done, 2 for everything else (the reason is on standard error already).
int exitStatusOf(BackupOutcome outcome);

} // namespace zorv::cli
