// The work lines of the entry being edited: the table AsieTmp of the scratch database,
// where the editor keeps the lines until the user saves, with amounts held as typed text.
#pragma once

#include "core/common/interaction.h"
#include "core/common/retry.h"
#include "jet/database.h"
#include "jet/value.h"

#include <QString>

#include <optional>
#include <utility>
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

// Debit and credit totals of work lines; non-numeric amounts count 0. When a sum, its
// rounding or the difference leaves the currency range, `overflow` is set and the sums
// mean nothing: the editor says so instead of showing a wrapped-around total.
struct WorkTotals {
    jet::Currency debit;
    jet::Currency credit;
    bool overflow = false;
    // Both rounded to two decimals, as the editor shows them, and equal; never on overflow.
    bool balanced() const;
    // round(debit - credit, 2); 0 on overflow (nothing to balance with one line).
    jet::Currency difference() const;
};

// The amount of a cell: its value when it reads as an amount, nothing otherwise.
std::optional<jet::Currency> cellAmount(const QString& text);
// The text the work table holds for a stored amount: two decimals, no thousands points,
// "" when it rounds to zero ("1521,28").
QString cellText(jet::Currency amount);
// Sums of the amounts; with `onlyWithAccount`, of the lines whose trimmed account is not
// empty (what a save writes).
WorkTotals totalsOf(const std::vector<WorkLine>& lines, bool onlyWithAccount = false);

// AsieTmp on the scratch database. Every operation follows the retry rule through `ui` and
// throws RetryCancelled when the user cancels at its question.
class WorkLines {
public:
    WorkLines(jet::Database& scratch, Interaction& ui,
              RetryRule::Clock clock = std::chrono::steady_clock::now)
        : m_db(scratch)
        , m_rule(ui, std::move(clock)) {}

    // Drops AsieTmp (only a missing table is passed over) and creates it empty.
    void create();
    // Every line, in the order they were written.
    std::vector<WorkLine> read() const;
    void append(const WorkLine& line);
    // Replaces every line by `lines`, in one transaction of the scratch database.
    void replace(const std::vector<WorkLine>& lines);

private:
    void insert(const WorkLine& line) const;

    jet::Database& m_db;
    mutable RetryRule m_rule; // running a step moves the rule's clock on
};

} // namespace zorv
