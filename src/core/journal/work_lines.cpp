// AsieTmp: created, read and written with bound values.
#include "core/journal/work_lines.h"

#include "core/common/amount_sums.h"
#include "core/common/formats.h"
#include "core/db/field_values.h"
#include "core/db/work_table.h"
#include "core/journal/transaction_scope.h"
#include "jet/error.h"

namespace zorv {

namespace {

// These widths are the ones bound() cuts each value to before inserting, so an amount text longer
// than 18 characters is stored cut to 18.
const char* const kCreate = "Create Table AsieTmp (Cuenta     TEXT(8) , DH         TEXT(1),"
                            "Nombre     TEXT(40), CuenDesc   TEXT(50), Debe       TEXT(18), "
                            "Haber      TEXT(18))";

jet::Value bound(const QString& text, int width) {
    return jet::Value::text(text.left(width).toStdString());
}

} // namespace

// Rounding both sides first lets sums that differ only below the cent compare equal, for example
// 100,004 against 100,00.
bool WorkTotals::balanced() const {
    return !overflow && roundAmount(debit) == roundAmount(credit);
}

jet::Currency WorkTotals::difference() const {
    return overflow ? jet::Currency{} : roundAmount(debit - credit);
}

std::optional<jet::Currency> cellAmount(const QString& text) {
    return parseAmount(text.trimmed());
}

QString cellText(jet::Currency amount) {
    const jet::Currency rounded = roundAmount(amount);
    // A value that rounds to zero, such as 0,004, gives an empty cell, the same as a line with
    // nothing on that side.
    if (rounded.units == 0) return {};
    return formatNumber(rounded, 2, QStringLiteral(","), QString());
}

WorkTotals totalsOf(const std::vector<WorkLine>& lines, bool onlyWithAccount) {
    WorkTotals totals;
    for (const WorkLine& line : lines) {
        if (onlyWithAccount && line.account.trimmed().isEmpty()) continue;
        // A cell that does not read as an amount adds 0; the first sum that leaves the range stops
        // the loop and returns with overflow set.
        if (!addChecked(totals.debit, cellAmount(line.debit).value_or(jet::Currency{})) ||
            !addChecked(totals.credit, cellAmount(line.credit).value_or(jet::Currency{}))) {
            totals.overflow = true;
            return totals;
        }
    }
    // The rounded values are discarded: these calls serve only to make roundAmount throw when a
    // total or the difference would leave the range once rounded.
    try {
        // What the editor shows and compares must be within the range too.
        roundAmount(totals.debit);
        roundAmount(totals.credit);
        roundAmount(totals.debit - totals.credit);
    } catch (const jet::Error&) {
        totals.overflow = true;
    }
    return totals;
}

void WorkLines::create() {
    // Drop and create run together inside one retry step, so a retried attempt starts again from
    // the drop.
    m_rule.run([this] {
        dropWorkTable(m_db, "AsieTmp");
        m_db.execute(kCreate);
    });
}

std::vector<WorkLine> WorkLines::read() const {
    return m_rule.run([this] {
        std::vector<WorkLine> lines;
        jet::Cursor c = m_db.query("Select Cuenta, DH, Nombre, CuenDesc, Debe, Haber From AsieTmp");
        while (c.next())
            lines.push_back({textOf(c.value(0)), textOf(c.value(1)), textOf(c.value(2)),
                             textOf(c.value(3)), textOf(c.value(4)), textOf(c.value(5))});
        return lines;
    });
}

void WorkLines::append(const WorkLine& line) {
    m_rule.run([&] { insert(line); });
}

void WorkLines::replace(const std::vector<WorkLine>& lines) {
    m_rule.run([&] {
        // The transaction is made inside the retried step, so an attempt that fails part-way rolls
        // back its delete and inserts before the rule runs it again.
        TransactionScope transaction(m_db);
        m_db.execute("delete * from ASIETMP");
        for (const WorkLine& line : lines)
            insert(line);
        transaction.commit();
    });
}

void WorkLines::insert(const WorkLine& line) const {
    m_db.execute("INSERT INTO AsieTmp (Cuenta, DH, Nombre, CuenDesc, Debe, Haber) "
                 "VALUES (?, ?, ?, ?, ?, ?)",
                 {bound(line.account, 8), bound(line.side, 1), bound(line.name, 40),
                  bound(line.description, 50), bound(line.debit, 18), bound(line.credit, 18)});
}

} // namespace zorv
