// AsieTmp: created, read and written with bound values.
#include "core/journal/work_lines.h"

#include "core/common/formats.h"
#include "core/journal/transaction_scope.h"
#include "jet/error.h"

namespace zorv {

namespace {

const char* const kCreate = "Create Table AsieTmp (Cuenta     TEXT(8) , DH         TEXT(1),"
                            "Nombre     TEXT(40), CuenDesc   TEXT(50), Debe       TEXT(18), "
                            "Haber      TEXT(18))";

QString textOf(const jet::Value& v) {
    return v.isNull() ? QString() : QString::fromStdString(v.toText());
}

jet::Value bound(const QString& text, int width) {
    return jet::Value::text(text.left(width).toStdString());
}

} // namespace

bool WorkTotals::balanced() const {
    return roundAmount(debit) == roundAmount(credit);
}

std::optional<jet::Currency> cellAmount(const QString& text) {
    return parseAmount(text.trimmed());
}

QString cellText(jet::Currency amount) {
    const jet::Currency rounded = roundAmount(amount);
    if (rounded.units == 0) return {};
    return formatNumber(rounded, 2, QStringLiteral(","), QString());
}

WorkTotals totalsOf(const std::vector<WorkLine>& lines, bool onlyWithAccount) {
    WorkTotals totals;
    for (const WorkLine& line : lines) {
        if (onlyWithAccount && line.account.trimmed().isEmpty()) continue;
        totals.debit.units += cellAmount(line.debit).value_or(jet::Currency{}).units;
        totals.credit.units += cellAmount(line.credit).value_or(jet::Currency{}).units;
    }
    return totals;
}

void WorkLines::create() {
    try {
        m_db.execute("drop table ASIETMP");
    } catch (const jet::Error&) {
        // Not there yet: nothing to drop.
    }
    m_db.execute(kCreate);
}

std::vector<WorkLine> WorkLines::read() const {
    std::vector<WorkLine> lines;
    jet::Cursor c = m_db.query("Select Cuenta, DH, Nombre, CuenDesc, Debe, Haber From AsieTmp");
    while (c.next())
        lines.push_back({textOf(c.value(0)), textOf(c.value(1)), textOf(c.value(2)),
                         textOf(c.value(3)), textOf(c.value(4)), textOf(c.value(5))});
    return lines;
}

void WorkLines::clear() {
    m_db.execute("delete * from ASIETMP");
}

void WorkLines::append(const WorkLine& line) {
    m_db.execute("INSERT INTO AsieTmp (Cuenta, DH, Nombre, CuenDesc, Debe, Haber) "
                 "VALUES (?, ?, ?, ?, ?, ?)",
                 {bound(line.account, 8), bound(line.side, 1), bound(line.name, 40),
                  bound(line.description, 50), bound(line.debit, 18), bound(line.credit, 18)});
}

void WorkLines::replace(const std::vector<WorkLine>& lines) {
    TransactionScope transaction(m_db);
    clear();
    for (const WorkLine& line : lines)
        append(line);
    transaction.commit();
}

} // namespace zorv
