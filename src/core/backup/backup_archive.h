// What the backup and the restore of an exercise share: where the archive lies, the name of
// the database inside it, how the ZIP layer's progress and failures reach the user.
#pragma once

#include "core/common/interaction.h"
#include "core/journal/book_review.h"

#include <QString>

#include <optional>

namespace zorv {

enum class BackupOutcome {
    Done,      // the archive was written, or the exercise replaced
    Declined,  // the user answered No
    Refused,   // a rule refused it (archive there or missing, exercise in use, bad archive)
    Failed,    // the disk or the engine failed
    Cancelled, // the user stopped it; nothing was changed
};

// "<folder>/<exercise>.zip": no date in the name, so a new backup of the same exercise to
// the same place has the same path.
QString backupArchivePath(const QString& folder, const QString& exerciseName);

// The name of the database inside the archive: the exercise file's bare name.
QString archiveMemberName(const QString& databasePath);

// The result of a backup or restore. After a restore that got as far as checking the
// backup's book, `review` holds what the check found (empty problems: clean).
struct BackupResult {
    BackupOutcome outcome = BackupOutcome::Failed;
    std::optional<BookReview> review;
    QString keptFile; // after a restore: where the replaced exercise file was kept
};

} // namespace zorv
