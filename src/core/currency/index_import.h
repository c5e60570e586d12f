// Import of monthly inflation indices from a CSV text (year, month, value per line), as
// the published series come: the whole file is checked first and written in one
// transaction, or nothing is written; the result says what was added and what changed.
#pragma once

#include "core/common/interaction.h"
#include "jet/value.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace jet {
class Database;
}

namespace zorv {

struct IndexValue {
    int year = 0;
    int month = 0;
    jet::Currency value;
    int line = 0; // 1-based line of the file
};

// Reads the lines: fields separated by ";", a tab or ","; surrounding quotes and blanks
// are dropped; blank lines, lines starting with "#" and a first line that is not data (a
// header) are skipped. The value is a number above 0 ("1234,5678" with ";" or a tab,
// "1234.5678" with any separator), rounded half to even to four decimals. On the first
// bad line: its number and why; the same month twice with different values is refused.
struct ParsedIndexFile {
    std::vector<IndexValue> values;
    std::optional<QString> error;
};
ParsedIndexFile parseIndexCsv(const QString& text);

struct IndexChange {
    int year = 0;
    int month = 0;
    std::optional<jet::Currency> before; // nothing: the month had no index
    jet::Currency after;
};

struct IndexImportResult {
    std::optional<QString> error;     // the file was refused: nothing written
    std::vector<IndexChange> changes; // added and changed months, by year and month
    int unchanged = 0;
    bool written = false;
    // One line per change ("03/2024: sin índice -> 1.234,5678") and the count of the rest.
    QStringList report() const;
};

// Parses `text`, compares it with the stored indices and, unless `dryRun`, writes the
// changed years in one transaction under the retry rule. Throws RetryCancelled.
IndexImportResult importIndexCsv(jet::Database& exercise, Interaction& ui, const QString& text,
                                 bool dryRun = false);

} // namespace zorv
