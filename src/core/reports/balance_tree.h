// The balance tree every balance prints (the plain balance, and the adjusted and converted
// ones with other amounts): the chart as an indented tree with spacer rows before grouping
// accounts, each grouping account holding the sum of its subtree, cut to an account range,
// written into the work table `Informe`. The amounts come from the caller, one per account.
#pragma once

#include "core/reports/report_build.h"
#include "jet/value.h"

#include <QString>

#include <functional>
#include <optional>

#include <string>
#include <unordered_map>
#include <vector>

namespace jet {
class Database;
}

namespace zorv {

// One account's amount for the tree: its balance, exact, and its quantity.
struct BalanceAmount {
    jet::Currency saldo;
    double unidad = 0;
};
// By accountKey() of the code.
using BalanceAmounts = std::unordered_map<std::string, BalanceAmount>;

// One row of the tree as `Informe` holds it; a spacer row has only Imputable "X".
struct BalanceRow {
    bool spacer = false;
    QString linea, linea2, cuenta, imputable, sumariza;
    int col = 0;
    jet::Currency saldo;
    double unidad = 0;
};

inline constexpr int kBalanceRootColumn = 1;
inline constexpr int kBalanceIndentStep = 6;

// The amount text of a row: the balance as "##########,##0.00", right-aligned in 16
// characters (wider when it needs more, never cut), after Col/2 spaces (half to even)
// for a row below the root.
QString balanceAmountText(jet::Currency saldo, int col);

class BalanceTree {
public:
    // Reads the chart of `exercise`; nothing when the chart is empty ("No hay cuentas").
    // Throws jet::Error.
    explicit BalanceTree(jet::Database& exercise);
    bool empty() const { return m_accounts.empty(); }

    // The rows, in the order written:
    //  B5. every account of the chart in code order, with `amounts` (0 without one):
    //      the first account is a root row; any other grouping account inside the range
    //      comes after a spacer row; an account is a child of its parent (Col + 6) when
    //      the parent's row is already written, else a root row;
    //  B6. deepest first, each grouping row's balance becomes the sum of its children's;
    //  B7. rows outside the range (text order) are cut, spacer rows stay.
    // `step` is called per account (false stops: the rows are then incomplete and
    // nothing is returned). A grouping account met twice in the roll-up is "Error de
    // sumarización": nothing, with `error` set.
    std::optional<std::vector<BalanceRow>>
    rows(const BalanceAmounts& amounts, const QString& fromAccount, const QString& toAccount,
         const std::function<bool(qint64)>& step, bool& error) const;

    // B1: drops and creates `Informe` in the build's scratch database.
    static void create(WorkTableBuild& build);
    // Writes `rows` into `Informe` (in the build's transaction).
    static void write(WorkTableBuild& build, const std::vector<BalanceRow>& rows);

    qint64 accountCount() const { return qint64(m_accounts.size()); }

private:
    struct ChartRow {
        QString code, name, parent;
        bool grouping = false;
    };
    std::vector<ChartRow> m_accounts;
};

} // namespace zorv
