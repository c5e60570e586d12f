// The texts the line-description lookup (frmBuscarDetallesDelAsiento) offers: the entry's
// description and the descriptions of its lines, each non-blank text once, in text order,
// so that a line description can be repeated without retyping it.
#pragma once

#include "jet/database.h"

#include <QStringList>

namespace zorv {

// Works on the table DETALLES of the scratch database, recreated at each call.
class LineDescriptions {
public:
    explicit LineDescriptions(jet::Database& scratch)
        : m_db(scratch) {}

    // Recreates DETALLES with `texts` (each cut to the 50 characters a line description
    // holds, bound, never spliced) and returns its distinct non-blank texts in text order.
    // Texts that differ only in case are offered once, as the engine compares them. An
    // empty answer means there is nothing to offer. Engine errors reach the caller as
    // jet::Error, for its retry rule.
    QStringList offer(const QStringList& texts);

private:
    void recreate();

    jet::Database& m_db;
};

} // namespace zorv
