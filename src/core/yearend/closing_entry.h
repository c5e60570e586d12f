// The closing entry 9999999: one line per account with a balance, on the side opposite to
// that balance, so that every account of the exercise ends at zero. Rebuilt whole each time.
#pragma once

#include "core/journal/entry_writer.h"
#include "core/yearend/yearend_outcome.h"
#include "jet/database.h"

#include <QString>

#include <vector>

namespace zorv {

// One line of the closing entry.
struct ClosingLine {
    QString account;
    jet::Currency debit;
    jet::Currency credit;
};

// What the book gives to close, read in one pass (a grouped query over every line).
struct ClosingPlan {
    bool hasAccounts = false;
    bool hasEntries = false;           // besides the closing entry itself
    std::vector<ClosingLine> lines;    // in account-code order, no zero balance
    std::vector<BlockingLine> missing; // lines on codes the chart does not have
    jet::Currency debit, credit;       // totals of `lines`
    bool overflow = false;             // a total left the currency range
};

class ClosingEntry {
public:
    // `today` dates the entry when the exercise has no closing date, and fills Carga.
    ClosingEntry(jet::Database& exercise, Interaction& ui, EntryWriter::Today today = {});

    // What a generation would write, without writing; `groupingEntries` reads only the
    // grouping entries ("Asientos Agrupados"), otherwise only the others. Throws jet::Error.
    ClosingPlan plan(bool groupingEntries);

    // Generates the entry with entry type `type`, after asking "¿Desea generar el asiento
    // de cierre?". The previous closing entry is replaced in the same transaction that
    // writes the new one, so a refusal, an error or a Cancel leaves it as it was. Refused,
    // writing nothing, when the type does not exist, the chart or the book is empty, a line
    // stands on an account missing from the chart (listed in `blocking`) or the totals
    // differ. Shows nothing itself but the question and the retry rule's.
    YearEndOutcome generate(const QString& type, bool groupingEntries);

private:
    YearEndOutcome generateChecked(const QString& type, bool groupingEntries);
    jet::DateTime closingDate();

    jet::Database& m_db;
    Interaction& m_ui;
    EntryWriter::Today m_today;
};

} // namespace zorv
