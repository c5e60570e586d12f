// An entry as the exercise database holds it, read back whole, with the version token that
// tells whether anyone saved or deleted it since: the store compares it inside the saving
// transaction, so two users editing one entry never overwrite each other unawares.
#pragma once

#include "jet/database.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorv {

struct StoredLine {
    qint64 id = 0; // the line's ID: lines are read back in this order
    QString account;
    QString description;
    jet::Currency debit;
    jet::Currency credit;
};

struct StoredEntry {
    qint64 number = 0;
    std::optional<jet::DateTime> date;
    std::optional<jet::DateTime> modified; // Modificado: the day it was last saved
    QString type;
    QString description;
    QString groupMark = QStringLiteral("N"); // Agrupado, "N" when Null or empty
    qint64 groupedInto = 0;                  // IdAgrupado, 0 when Null
    std::vector<StoredLine> lines;           // in ID order
    // A digest of the header and of every line with its ID. Any save rewrites the lines
    // under new IDs, so the token changes with every save, even one that changes nothing.
    QString version;

    bool isGroupingEntry() const { return groupMark == QStringLiteral("S"); }
};

// The header and lines of `number`; nothing when the header does not exist. Engine errors
// reach the caller as jet::Error.
std::optional<StoredEntry> readStoredEntry(jet::Database& db, qint64 number);

} // namespace zorv
