// frmReenumerarCuentas, "Reenumerar Cuentas": the range of accounts and the destination,
// and the start button that hands them to AccountRenumbering, which asks before it moves.
#pragma once

#include "core/accounts/account_renumbering.h"
#include "core/accounts/chart_of_accounts.h"
#include "core/common/picker_texts.h"
#include "core/exercise/exercise_services.h"

#include "ui/widgets/operation_window.h"

#include <memory>

namespace zorv::ui {

class AccountField;

class RenumberWindow : public OperationWindow {
    Q_OBJECT
public:
    // The range opens on the first and the last code of the chart.
    RenumberWindow(const ExerciseServices& services, Interaction& ui, PickerTexts* texts,
                   QWidget* parent = nullptr);

    AccountField* fromField() const { return m_from; }
    AccountField* toField() const { return m_to; }
    AccountField* destinationField() const { return m_destination; }

    // The start button: the service's refusal goes back to its field; done says so.
    void start() override;

private:
    void fillRange();

    ChartOfAccounts m_chart;
    AccountRenumbering m_renumbering;
    AccountField* m_from;
    AccountField* m_to;
    AccountField* m_destination;
};

} // namespace zorv::ui
