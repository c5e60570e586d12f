// Bulk deletion of entries ("Eliminar Asientos"): every entry of a date range, and of a number
// range when one is given, deleted with its lines in one transaction after the user confirms
// the count. Links to a grouping entry that goes are cleared, so no member is left pointing to
// a missing entry.
#pragma once

#include "core/common/interaction.h"
#include "core/common/retry.h"
#include "jet/database.h"

#include <QString>

#include <optional>

namespace zorv {

// What to delete: entries dated `from` to `to` (both included) and, when both are given,
// numbered `firstNumber` to `lastNumber`.
struct BulkDeletionRange {
    jet::DateTime from;
    jet::DateTime to;
    std::optional<qint64> firstNumber;
    std::optional<qint64> lastNumber;
};

struct BulkDeletionResult {
    enum class Status {
        Done,      // `deleted` entries went (0 for an empty range, without a question)
        Declined,  // the user answered No: nothing changed
        Cancelled, // the user gave up at the retry question or stopped it: nothing changed
    };
    Status status = Status::Done;
    qint64 deleted = 0;
    // "Se eliminaron N Asientos", what the user is told when it is Done; when it was
    // Cancelled, that nothing was deleted.
    QString message() const;
};

class BulkDeletion {
public:
    // Every step follows the retry rule through `ui`.
    BulkDeletion(jet::Database& exercise, Interaction& ui);

    // The number of entries in the range. Throws RetryCancelled.
    qint64 count(const BulkDeletionRange& range);
    // Asks "Se eliminarán N asientos. ¿ Confirma ?" (title "Confirmacion", Yes/No) when the
    // range holds any, then deletes them, their lines and the links to them, all or none.
    // Entries added to the range meanwhile by another user are deleted too: the count
    // comes back as it was deleted. Stopped through the progress between its statements,
    // the transaction is rolled back.
    BulkDeletionResult run(const BulkDeletionRange& range);

    // Progress, and the cancel flag that stops the work, go to `progress` (a window's bar)
    // instead of the Interaction's.
    void reportProgressTo(Progress& progress) { m_progress = &progress; }

private:
    jet::Database& m_db;
    Interaction& m_ui;
    RetryRule m_rule;
    Progress* m_progress;
};

} // namespace zorv
