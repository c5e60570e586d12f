// What the journal needs to know of the chart of accounts and of the entry types: an
// account's name and whether it is postable, an entry type's name and grouping mark.
#pragma once

#include "jet/database.h"

#include <QString>

#include <optional>

namespace zorv {

struct AccountInfo {
    QString code;
    QString name;
    bool postable = true; // IMPUTABLE 0 or Null; 1 marks a grouping account
};

struct EntryTypeInfo {
    QString code;
    QString name;
    QString groupMark; // Agrupa: "S" or "N" (Null reads "N")
};

// Reads PlanCuentas and TipoComp of the exercise database. Every value is bound, never
// spliced; engine errors reach the caller as jet::Error (callers run these under the
// retry rule).
class ChartLookup {
public:
    explicit ChartLookup(jet::Database& exercise)
        : m_db(exercise) {}

    // The account whose code is `code` trimmed; nothing for a blank or unknown code.
    std::optional<AccountInfo> account(const QString& code) const;
    // The account's name, "" when it does not exist.
    QString accountName(const QString& code) const;
    // The entry type `code` (compared without case, as the engine compares text).
    std::optional<EntryTypeInfo> entryType(const QString& code) const;

private:
    jet::Database& m_db;
};

} // namespace zorv
