// An account field: a code field of at most 8 characters whose lookup is the account
// tree (F1, a double click or its search button) and whose label shows the account's
// name, or "El código no existe en el plan de cuentas" for a code that is not in the
// chart. The chart's own parent field, the entry editor's account column and the account
// ranges of the reports use it.
//
//     auto* from = new AccountField(chart, &context.pickerTexts(), this);
//     from->setLeaveCheck([=] { if (!from->showName()) ...; });   // or keep the default
#pragma once

#include "core/common/picker_texts.h"
#include "ui/widgets/code_field.h"

namespace zorv {
class ChartOfAccounts;
}

namespace zorv::ui {

class AccountField : public CodeField {
    Q_OBJECT
public:
    // `chart` and `texts` (may be null) must outlive the field. The default leave check is
    // showName(); a window that needs more replaces it with setLeaveCheck() and calls
    // showName() itself.
    AccountField(ChartOfAccounts& chart, PickerTexts* texts, QWidget* parent = nullptr);

    // Shows the name of the account in the field: blank for a blank code, the name of a
    // known one, string 3180 for an unknown one. Returns whether the code is in the chart
    // (false for a blank code). A retry question answered Cancel leaves the label as it was
    // and gives false.
    bool showName();

private:
    ChartOfAccounts& m_chart;
};

} // namespace zorv::ui
