// The three pictures of the account tree, drawn for this program: a grouping account
// (a closed folder), a grouping account selected (the folder open) and a postable account
// (a ledger sheet).
#pragma once

#include <QIcon>

namespace zorv::ui {

// The grouping account's icon: closed, and open while its node is selected.
QIcon groupingAccountIcon();
QIcon postableAccountIcon();

} // namespace zorv::ui
