// The texts the line-description lookup (frmBuscarDetallesDelAsiento) offers: the entry's
// description and the descriptions of its lines, each non-blank text once, in text order,
// so that a line description can be repeated without retyping it.
#pragma once

#include "core/common/interaction.h"
#include "core/common/retry.h"
#include "jet/database.h"

#include <QStringList>

#include <utility>

namespace zorv {

// Works on the table DETALLES of the scratch database, recreated at each call.
class LineDescriptions {
public:
    // The work follows the retry rule through `ui`.
    LineDescriptions(jet::Database& scratch, Interaction& ui,
                     RetryRule::Clock clock = std::chrono::steady_clock::now)
        : m_db(scratch)
        , m_rule(ui, std::move(clock)) {}

    // Recreates DETALLES with `texts` (each cut to the 50 characters a line description
    // holds, bound, never spliced) and returns its distinct non-blank texts in text order.
    // Texts that differ only in case are offered once, as the engine compares them. An
    // empty answer means there is nothing to offer. Throws RetryCancelled when the user
    // cancels at the retry question.
    QStringList offer(const QStringList& texts);

private:
    QStringList fill(const QStringList& texts);

    jet::Database& m_db;
    RetryRule m_rule;
};

} // namespace zorv
