// The copies a restore keeps of the exercise files it replaced: beside the exercise, as
// "<file>.anterior-AAAAMMDD-HHMMSS", so that a restore of the wrong backup can be undone by
// hand. The newest few are kept; the name never ends in ".mdb", so no list of exercises
// takes a kept copy for an exercise.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zorv {

// Three: a restore of the wrong backup followed by a second restore still leaves the file
// the first one replaced, while a folder of large exercises does not fill up with copies.
inline constexpr int kKeptReplacedFiles = 3;

// Keeps the file at `databasePath`, with its journal files, under the first free kept name
// for `when` ("-2", "-3" ... after the seconds when that second already has one) and
// returns that name. The exercise itself is not touched. Throws jet::Error when it cannot
// be kept; nothing is left then.
QString keepReplacedFile(const QString& databasePath, const QDateTime& when);

// The kept copies of `databasePath`, oldest first.
QStringList replacedFiles(const QString& databasePath);

// Deletes the kept copies beyond the newest kKeptReplacedFiles. Never throws: a copy that
// cannot be deleted stays.
void pruneReplacedFiles(const QString& databasePath);

} // namespace zorv
