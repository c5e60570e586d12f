// The balance tree: the rows are made in memory in chart order, rolled up deepest first in
// exact currency, cut to the range and written once. A child finds its parent among the
// rows already made by code, as a lookup of the written rows would.
#include "core/reports/balance_tree.h"

#include "core/common/formats.h"
#include "core/reports/book_entries.h"
#include "jet/database.h"
#include "jet/text.h"

#include <algorithm>
#include <map>
#include <set>

namespace zorv {
namespace {

// The insert below fills eight of these columns. Linea is cut to 100 characters to fit its
// TEXT(100) column.
const char* const kCreateInforme =
    "Create Table Informe (Linea TEXT(100), Linea2 TEXT(100), Cuenta TEXT(8), "
    "Imputable TEXT(1), Sumariza TEXT(8), Reflejo TEXT(8), Col INTEGER, Saldo DOUBLE, "
    "Unidad DOUBLE)";

const char* const kInsertInforme =
    "INSERT INTO Informe (Linea, Linea2, Cuenta, Imputable, Sumariza, Col, Saldo, Unidad) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

constexpr int kAmountWidth = 16; // "9.999.999.999,99"
constexpr int kLineaSize = 100;

// Only folds case; callers trim when the code may carry spaces.
std::string keyOf(const QString& code) {
    return jet::foldCase(code.toStdString());
}

// Text order as the engine compares codes: without case.
bool inRange(const QString& code, const QString& from, const QString& to) {
    // Both ends are inclusive and the comparison is plain text order. For example, with the range
    // "1" to "2", the code "1.01" is in, but "201" and "2.01" sort after "2" and are out.
    const std::string k = keyOf(code);
    return keyOf(from) <= k && k <= keyOf(to);
}

// Col/2 rounded half to even: 7 -> 4, 13 -> 6, 19 -> 10, 25 -> 12.
int halfColumn(int col) {
    // For an odd column, `half` is Col/2 rounded down. If it is even it is kept; if odd it moves
    // up one, so x.5 goes to the even neighbour.
    const int half = col / 2;
    if (col % 2 == 0) return half;
    return half % 2 == 0 ? half : half + 1;
}

BalanceRow accountRow(const QString& code, const QString& name, bool grouping, int col,
                      const QString& sumariza, const BalanceAmount& amount) {
    BalanceRow row;
    row.cuenta = code;
    // rollUp picks grouping rows by this "N".
    row.imputable = grouping ? QStringLiteral("N") : QStringLiteral("S");
    row.col = col;
    row.sumariza = sumariza;
    // Only rows below the root are indented, by Col spaces. For example, Col 7, code "1101" and
    // name "Caja" give seven spaces and then "1101  Caja".
    const QString indent = col > kBalanceRootColumn ? QString(col, u' ') : QString();
    row.linea = (indent + code + QStringLiteral("  ") + name).left(kLineaSize);
    row.saldo = amount.saldo;
    row.unidad = amount.unidad;
    row.linea2 = balanceAmountText(row.saldo, col);
    return row;
}

// B6: each grouping row, deepest first, takes the sum of the rows that name it in
// Sumariza. False when a grouping code comes twice (the sums would be wrong).
bool rollUp(std::vector<BalanceRow>& rows) {
    std::vector<std::size_t> grouping;
    std::map<std::string, std::vector<std::size_t>> children;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Spacer rows carry Imputable "X", so they are neither summed into a parent nor summed
        // themselves.
        if (rows[i].spacer) continue;
        if (rows[i].imputable == u"N") grouping.push_back(i);
        // Only rows placed under a parent carry Sumariza. A row whose parent came later in code
        // order was made a root with an empty Sumariza, so it is added to no sum.
        if (!rows[i].sumariza.trimmed().isEmpty())
            children[keyOf(rows[i].sumariza.trimmed())].push_back(i);
    }
    // Sorted by descending Col, and a child sits at its parent's Col + 6, so every grouping child
    // is summed before its parent. Rows with equal Col keep chart order.
    std::stable_sort(grouping.begin(), grouping.end(),
                     [&](std::size_t a, std::size_t b) { return rows[a].col > rows[b].col; });
    std::set<std::string> done;
    for (std::size_t g : grouping) {
        const std::string key = keyOf(rows[g].cuenta);
        // A grouping code already summed means two rows share it. The whole roll-up is then
        // refused.
        if (!done.insert(key).second) return false;
        jet::Currency sum;
        const auto it = children.find(key);
        if (it != children.end())
            for (std::size_t c : it->second)
                sum = sum + rows[c].saldo;
        // The sum replaces any amount the grouping account had of its own. A grouping account with
        // no children ends at 0.
        rows[g].saldo = sum;
        rows[g].linea2 = balanceAmountText(sum, rows[g].col);
    }
    return true;
}

} // namespace

QString balanceAmountText(jet::Currency saldo, int col) {
    // rightJustified pads to 16 characters but does not cut a longer amount.
    const QString amount = formatAmount(saldo).rightJustified(kAmountWidth, u' ');
    return col > kBalanceRootColumn ? QString(halfColumn(col), u' ') + amount : amount;
}

BalanceTree::BalanceTree(jet::Database& exercise) {
    jet::Cursor c = exercise.query(
        "SELECT Numero, Nombre, Sumariza, IMPUTABLE FROM PlanCuentas ORDER BY Numero");
    while (c.next()) {
        const jet::Value imputable = c.value(3);
        // The fourth field, the grouping flag, is set when IMPUTABLE is neither Null nor 0. Codes
        // are trimmed; names and Sumariza are kept as read.
        m_accounts.push_back({textOf(c.value(0)).trimmed(), textOf(c.value(1)), textOf(c.value(2)),
                              !imputable.isNull() && imputable.toInt() != 0});
    }
}

std::optional<std::vector<BalanceRow>> BalanceTree::rows(const BalanceAmounts& amounts,
                                                         const QString& fromAccount,
                                                         const QString& toAccount,
                                                         const std::function<bool(qint64)>& step,
                                                         bool& error) const {
    error = false;
    std::vector<BalanceRow> rows;
    // emplace does not overwrite, so a code that appears twice keeps the column of its first row.
    std::unordered_map<std::string, int> columns; // the first row of each code
    for (std::size_t i = 0; i < m_accounts.size(); ++i) {
        // The count passed to `step` is 1-based, so the last call passes accountCount().
        if (!step(qint64(i + 1))) return std::nullopt;
        const ChartRow& a = m_accounts[i];
        const auto found = amounts.find(keyOf(a.code));
        const BalanceAmount amount = found == amounts.end() ? BalanceAmount{} : found->second;
        const bool first = i == 0;
        // Spacers go only before grouping accounts inside the range, and never before the first
        // row. They survive the cut below.
        if (!first && a.grouping && inRange(a.code, fromAccount, toAccount)) {
            BalanceRow spacer;
            spacer.spacer = true;
            spacer.imputable = QStringLiteral("X");
            rows.push_back(spacer);
        }
        // The parent must already have a row, which means an earlier code in chart order.
        // Otherwise the account becomes a root row at Col 1.
        const auto parent =
            first || a.parent.isEmpty() ? columns.end() : columns.find(keyOf(a.parent));
        if (parent == columns.end())
            rows.push_back(accountRow(a.code, a.name, a.grouping, kBalanceRootColumn, {}, amount));
        else
            rows.push_back(accountRow(a.code, a.name, a.grouping,
                                      parent->second + kBalanceIndentStep, a.parent, amount));
        columns.emplace(keyOf(a.code), rows.back().col);
    }
    if (!rollUp(rows)) {
        error = true;
        return std::nullopt;
    }
    // The cut comes after the roll-up. A grouping row inside the range therefore still sums
    // children that fall outside it.
    std::erase_if(rows, [&](const BalanceRow& r) {
        if (r.spacer) return false;
        return !inRange(r.cuenta, fromAccount, toAccount) || r.linea.trimmed().isEmpty();
    });
    return rows;
}

void BalanceTree::create(WorkTableBuild& build) {
    build.recreate("Informe", kCreateInforme);
}

void BalanceTree::write(WorkTableBuild& build, const std::vector<BalanceRow>& rows) {
    using namespace work;
    // The inserts follow build.write(), as the header requires them to run within the build's
    // transaction.
    build.write();
    jet::Prepared insert = build.scratch().prepare(kInsertInforme);
    for (const BalanceRow& r : rows) {
        if (r.spacer) {
            // A spacer stores only Imputable; the other seven values are Null.
            insert.execute({jet::Value::null(), jet::Value::null(), jet::Value::null(),
                            text(r.imputable), jet::Value::null(), jet::Value::null(),
                            jet::Value::null(), jet::Value::null()});
            continue;
        }
        insert.execute({text(r.linea), text(r.linea2), text(r.cuenta), text(r.imputable),
                        text(r.sumariza), jet::Value::integer(r.col, jet::Type::Integer),
                        jet::Value::dbl(r.saldo.toDouble()), jet::Value::dbl(r.unidad)});
    }
}

} // namespace zorv
