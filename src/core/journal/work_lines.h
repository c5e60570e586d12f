// The work lines of the entry being edited: the table AsieTmp of the scratch database,
// where the editor keeps the lines until the user saves, with amounts held as typed text.
#pragma once

#include "jet/database.h"
#include "jet/value.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorv {

// One row of AsieTmp. Amounts are text as typed ("1.521,28", "1521,28"); an empty amount
// means the line has nothing on that side.
struct WorkLine {
    QString account;     // Cuenta, TEXT(8)
    QString side;        // DH: "D" or "H" as a template proposes, "" when typed by the user
    QString name;        // Nombre: the account's name, for display only
    QString description; // CuenDesc, TEXT(50)
    QString debit;       // Debe, TEXT(18)
    QString credit;      // Haber, TEXT(18)
};

// Debit and credit totals of work lines; non-numeric amounts count 0.
struct WorkTotals {
    jet::Currency debit;
    jet::Currency credit;
    // Both rounded to two decimals, as the editor shows them, and equal.
    bool balanced() const;
};

// The amount of a cell: its value when it reads as an amount, nothing otherwise.
std::optional<jet::Currency> cellAmount(const QString& text);
// The text the work table holds for a stored amount: two decimals, no thousands points,
// "" when it rounds to zero ("1521,28").
QString cellText(jet::Currency amount);
// Sums of the amounts; with `onlyWithAccount`, of the lines whose trimmed account is not
// empty (what a save writes).
WorkTotals totalsOf(const std::vector<WorkLine>& lines, bool onlyWithAccount = false);

// AsieTmp on the scratch database. Errors are jet::Error, for the caller's retry rule.
class WorkLines {
public:
    explicit WorkLines(jet::Database& scratch)
        : m_db(scratch) {}

    // Drops AsieTmp (a missing table is fine) and creates it empty.
    void create();
    // Every line, in the order they were written.
    std::vector<WorkLine> read() const;
    void clear();
    void append(const WorkLine& line);
    // Clear, then append each of `lines`, in one transaction of the scratch database.
    void replace(const std::vector<WorkLine>& lines);
    jet::Database& database() const { return m_db; }

private:
    jet::Database& m_db;
};

} // namespace zorv
