// The rows of the account lookup tree: every grouping account at the top level, side by
// side (their own parent links are not drawn), and each postable account under its direct
// grouping account, or at the top when that account is not in the chart. Accounts whose
// grouping flag is missing are left out.
#pragma once

#include "jet/database.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorv {

struct AccountNode {
    QString code;
    QString text; // code + " - " + name
    bool grouping = false;
    std::vector<AccountNode> children;
};

// The tree: grouping accounts in code order (plain text order), then the postable accounts
// without a placed parent, in code order; children in code order. A parent is matched as
// the engine matches codes, without case. (A postable account whose parent was turned
// postable after the fact hangs under that account when its code sorts first.) Errors while reading
// end the tree where they happen: what was read is shown, the rest is skipped.
std::vector<AccountNode> buildAccountTree(jet::Database& db);

// The nodes' texts in tree order (each node, then its children).
QStringList treeOrder(const std::vector<AccountNode>& roots);

// The search of the lookup: the first text after position `current` (in tree order) that
// contains `search`, ignoring case. No wrap-around: nothing when no later text matches.
std::optional<int> findNodeAfter(const QStringList& texts, int current, const QString& search);

} // namespace zorv
