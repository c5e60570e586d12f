// Building the lookup tree from the two queries of the chart: grouping accounts first,
// then postable accounts hung under them.
#include "core/accounts/account_tree.h"

#include "core/accounts/chart_of_accounts.h"
#include "jet/error.h"

#include <map>

namespace zorv {

namespace {

QString textOf(const jet::Value& v) {
    return v.isNull() ? QString() : QString::fromStdString(v.toText());
}

// The nodes as the tree control receives them, in order of addition, each with the
// position of its parent (-1 at the top). Any node already added can take children, as
// a node key does in a tree control: a postable account whose parent was turned postable
// later still hangs under it when that account came first.
struct FlatTree {
    struct Row {
        AccountNode node;
        int parent = -1;
    };
    std::vector<Row> rows;
    std::map<QString, int> byCode; // folded code -> position

    void add(const jet::Cursor& row, bool grouping, int parent) {
        const QString code = textOf(row.value(0));
        byCode.emplace(code.toCaseFolded(), int(rows.size()));
        rows.push_back({{code, accountCaption(code, textOf(row.value(1))), grouping, {}}, parent});
    }
    int find(const QString& code) const {
        const auto at = byCode.find(code.toCaseFolded());
        return at == byCode.end() ? -1 : at->second;
    }
    // The top-level nodes, each with its children, in order of addition.
    std::vector<AccountNode> roots() const {
        std::vector<std::vector<int>> children(rows.size() + 1); // last: the top level
        for (int i = 0; i < int(rows.size()); ++i)
            children[rows[i].parent < 0 ? rows.size() : std::size_t(rows[i].parent)].push_back(i);
        return assemble(children, children.back());
    }
    std::vector<AccountNode> assemble(const std::vector<std::vector<int>>& children,
                                      const std::vector<int>& positions) const {
        std::vector<AccountNode> nodes;
        for (int i : positions) {
            nodes.push_back(rows[i].node);
            nodes.back().children = assemble(children, children[i]);
        }
        return nodes;
    }
};

void addGroupingAccounts(jet::Database& db, FlatTree& tree) {
    jet::Cursor rows = db.query("Select Numero, Nombre, Imputable From PlanCuentas "
                                "Where (Imputable = 1) Order by Numero");
    while (rows.next())
        tree.add(rows, true, -1);
}

void addPostableAccounts(jet::Database& db, FlatTree& tree) {
    jet::Cursor rows = db.query("Select Numero, Nombre, Imputable, Sumariza From PlanCuentas "
                                "Where (Imputable = 0) Order by Numero");
    while (rows.next())
        tree.add(rows, false, tree.find(textOf(rows.value(3))));
}

void appendInOrder(const std::vector<AccountNode>& nodes, QStringList& texts) {
    for (const AccountNode& node : nodes) {
        texts.append(node.text);
        appendInOrder(node.children, texts);
    }
}

} // namespace

std::vector<AccountNode> buildAccountTree(jet::Database& db) {
    FlatTree tree;
    try {
        addGroupingAccounts(db, tree);
        addPostableAccounts(db, tree);
    } catch (const jet::Error&) {
        // What could be placed is shown; the lookup never fails for a damaged chart.
    }
    return tree.roots();
}

QStringList treeOrder(const std::vector<AccountNode>& roots) {
    QStringList texts;
    appendInOrder(roots, texts);
    return texts;
}

std::optional<int> findNodeAfter(const QStringList& texts, int current, const QString& search) {
    for (int i = current + 1; i < texts.size(); ++i)
        if (texts[i].contains(search, Qt::CaseInsensitive)) return i;
    return std::nullopt;
}

} // namespace zorv
