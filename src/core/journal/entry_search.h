// The entry search (frmBuscarAsientos): the entries of the exercise by number, ordinary or
// grouping ones, and the search through them by number or by description. The search
// text is matched in C++, never spliced into a statement, so quotes in it are plain text.
#pragma once

#include "core/common/interaction.h"
#include "core/common/lookup_rows.h"
#include "core/common/retry.h"
#include "jet/database.h"

#include <QString>

#include <utility>

namespace zorv {

// Which entries the search lists: ordinary ones (Agrupado other than "S" or Null) or the
// grouping entries (Agrupado = "S").
enum class EntryKind { Ordinary, Grouping };

// Where the search text is looked for: the entry number's digits or its description.
enum class EntrySearchColumn { Number, Description };

class EntrySearch {
public:
    // Reads follow the retry rule through `ui`.
    EntrySearch(jet::Database& exercise, Interaction& ui,
                RetryRule::Clock clock = std::chrono::steady_clock::now)
        : m_db(exercise)
        , m_rule(ui, std::move(clock)) {}

    // The entries of `kind` in number order: first column the number ("120", no leading
    // zeros), second the description ("" when Null), key the number. Headers "Nro.
    // Asiento" and "Detalle". Throws RetryCancelled when the user cancels at the retry
    // question.
    LookupRows entries(EntryKind kind);

private:
    jet::Database& m_db;
    RetryRule m_rule;
};

// The row the search moves to: the first row after `current` whose column contains
// `text` (without case; "12" is found in 12, 120 and 312), else the nearest one before
// `current`; -1 when none. The current row itself is never the answer, so pressing the
// search again moves on to the next match.
int findEntryRow(const LookupRows& entries, int current, EntrySearchColumn column,
                 const QString& text);

} // namespace zorv
