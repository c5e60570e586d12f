// Inflation indices (table Indices): one row per calendar year with the index of each
// month, the window's and the command line's reads and writes, and the lookups the
// adjusted balance uses. A month without an index (Null or 0) is missing everywhere: it
// shows as 0 and no lookup turns it into a made-up value.
#pragma once

#include "core/common/interaction.h"
#include "core/common/retry.h"
#include "jet/database.h"

#include <QString>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace zorv {

// The column of a month as the program has always written it ("Enero", "febrero" ...).
const char* indexColumn(int month);

// A typed year as four digits: "2024" stays, "04" is 2004 and "99" is 1999 (two-digit
// years below 30 are of this century). Nothing for text that is not a year.
std::optional<int> normalizeYear(const QString& text);
// A typed index ("2,5", "2.5", "1.234,5678"): exact, rounded half to even to four
// decimals; nothing for text that is not a number or is negative.
std::optional<jet::Currency> parseIndexValue(const QString& text);

struct IndexYear {
    int year = 0;
    // Each month's index; nothing when the month has none (stored Null or 0).
    std::array<std::optional<jet::Currency>, 12> months;
};

// Every stored year, read once: the lookups of a whole run.
class IndexTable {
public:
    // Throws jet::Error.
    static IndexTable load(jet::Database& exercise);
    // The index of `month` (1..12) of `year`; nothing when the year has no row, the month
    // is Null or 0, or the month is outside 1..12.
    std::optional<jet::Currency> at(int year, int month) const;
    const std::map<int, IndexYear>& years() const { return m_years; }

private:
    std::map<int, IndexYear> m_years;
};

// The window's and the command line's service. Every call runs under the retry rule and
// throws RetryCancelled when the user cancels at its question.
class InflationIndices {
public:
    InflationIndices(jet::Database& exercise, Interaction& ui);

    std::optional<IndexYear> year(int year);
    std::vector<int> years();
    // Writes the twelve months of `year` (a missing month as 0), adding the row or
    // replacing the stored one, in one transaction.
    void save(const IndexYear& year);
    // False when the year had no row.
    bool remove(int year);

private:
    jet::Database& m_db;
    RetryRule m_rule;
};

// Reads a stored year inside the caller's step (no retry). Throws jet::Error.
std::optional<IndexYear> readIndexYear(jet::Database& exercise, int year);
// Writes a year inside the caller's transaction. Throws jet::Error.
void writeIndexYear(jet::Database& exercise, const IndexYear& year);

} // namespace zorv
