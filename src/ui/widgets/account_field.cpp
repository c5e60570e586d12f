// The account field: the account tree as its lookup and the account's name as its label.
#include "ui/widgets/account_field.h"

#include "core/accounts/chart_of_accounts.h"
#include "ui/accounts/account_tree_dialog.h"
#include "ui/widgets/retry_outcome.h"

namespace zorv::ui {

AccountField::AccountField(ChartOfAccounts& chart, PickerTexts* texts, QWidget* parent)
    : CodeField(parent, ChartOfAccounts::kCodeSize)
    , m_chart(chart) {
    setLookup([this, texts] { return runAccountLookup(m_chart, this, texts); });
    setLeaveCheck([this] { showName(); });
}

bool AccountField::showName() {
    if (text().trimmed().isEmpty()) {
        setName({});
        return false;
    }
    return unlessCancelled(
        [this] {
            const auto name = m_chart.nameOf(text());
            setName(name ? *name : unknownAccountMessage());
            return name.has_value();
        },
        false);
}

} // namespace zorv::ui
