// Grouping entries ("asientos agrupadores"): for each grouping type, one entry per period that
// carries, per account of the type's template, the period's total over the free entries of
// its source type; the summarised entries stay and point to it. Generation for a period or
// month by month across the exercise, and deletion, which frees the members again.
#pragma once

#include "core/common/interaction.h"
#include "core/common/lookup_rows.h"
#include "core/common/retry.h"
#include "core/journal/entry_writer.h"
#include "core/journal/posting.h"
#include "jet/database.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorv {

// One generation run: the entries dated `from` to `to` are collected into grouping entries
// dated `date`, described as the type's name followed by `detail`.
struct GroupingPeriod {
    jet::DateTime from;
    jet::DateTime to;
    jet::DateTime date;
    QString detail;
};

// What a generation or a deletion came to. A refusal of one grouping entry (its template
// does not balance the entries collected) does not stop the others: each is listed in
// `refusals`, and its entries stay free.
struct GroupingOutcome {
    enum class Status {
        Done,      // everything asked was done (maybe nothing was there to group)
        Refused,   // the request itself was refused (`refusals` holds the one message)
        Declined,  // the user answered No to the confirmation
        Cancelled, // the user gave up at the retry question or stopped the progress
    };
    Status status = Status::Done;
    std::vector<qint64> generated; // numbers of the grouping entries saved, in order
    qint64 deleted = 0;            // grouping entries deleted
    std::vector<QString> refusals; // one message per grouping entry not saved
};

// The months of an exercise as the monthly generation runs them: from the month of its first
// day to the month of its last, each clipped to the exercise, dated on its last day inside
// the exercise and detailed with the month's Spanish name. Empty when a date is not valid.
std::vector<GroupingPeriod> exerciseMonths(const ExercisePeriod& exercise);

class GroupingEntries {
public:
    // Every step follows the retry rule through `ui`; `today` dates the saves (Carga).
    GroupingEntries(jet::Database& exercise, Interaction& ui, EntryWriter::Today today = {});

    // Generates, for each grouping type (only `type` when given, in code order), one
    // grouping entry over `period`, each in one transaction: the free entries of the source
    // type are collected, the entry is saved through the rules of the book (balance, postable
    // accounts, an ordinary number) and exactly the collected entries are linked to it; a
    // refusal leaves them all free. The generation date must lie in the exercise.
    GroupingOutcome generate(const GroupingPeriod& period, const QString& type = {});
    // The same for each month of the exercise (exerciseMonths). Stopped through the
    // progress, the grouping entries saved so far stay, each whole; the rest stay free.
    GroupingOutcome generateMonthly(const QString& type = {});

    // After "Confirma la eliminacion?" (Yes/No): deletes the grouping entries (only of `type`
    // when given) that hold members dated `from` to `to`, each in one transaction, which
    // frees their members; members are never deleted. Stopped through the progress, the
    // ones not yet deleted stay whole. Marks left by an interrupted run of
    // an older version ("X") on entries of the period are cleared.
    GroupingOutcome remove(const jet::DateTime& from, const jet::DateTime& to,
                           const QString& type = {});

    // Progress, and the cancel flag that stops the work, go to `progress` (a window's bar)
    // instead of the Interaction's.
    void reportProgressTo(Progress& progress) { m_progress = &progress; }

    // The grouping types for the type field's lookup (code, name), and the name of one;
    // nothing for a code that is not a grouping type. Both throw RetryCancelled.
    LookupRows groupingTypeRows();
    std::optional<QString> groupingTypeName(const QString& code);

    // The message shown when a run ends: "Proceso Finalizado!!".
    static QString finishedMessage();
    // What the user is told when a generation (or a deletion, `deleting`) was stopped: how
    // many grouping entries were saved (deleted) before, each whole.
    static QString stoppedMessage(const GroupingOutcome& outcome, bool deleting);

private:
    struct GroupingType;
    std::optional<QString> typeRefusal(const QString& type);
    std::vector<GroupingType> groupingTypes(const QString& type);
    void generateType(const GroupingType& type, const GroupingPeriod& period,
                      GroupingOutcome& outcome);
    GroupingOutcome generatePeriods(const std::vector<GroupingPeriod>& periods,
                                    const QString& type);

    jet::Database& m_db;
    Interaction& m_ui;
    RetryRule m_rule;
    EntryWriter m_writer;
    Progress* m_progress;
};

} // namespace zorv
