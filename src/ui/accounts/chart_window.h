// frmActuPlanDeCuentas ("Plan de Cuentas"): the maintenance window of the chart of
// accounts. The shared maintenance pattern carries the key field, the modes and the bars;
// this class describes the account's fields and hands them to ChartOfAccounts.
#pragma once

// moc cannot read the standard headers the SQL layer brings in (<concepts>).
#ifndef Q_MOC_RUN
#include "core/accounts/chart_of_accounts.h"
#endif
#include "core/common/picker_texts.h"
#include "core/exercise/exercise_services.h"
#include "ui/widgets/maintenance_window.h"

class QComboBox;
class QLineEdit;

namespace zorv::ui {

class AccountField;

class ChartWindow : public MaintenanceWindow {
    Q_OBJECT
public:
    // `db`, `ui` and `texts` (may be null) must outlive the window.
    ChartWindow(const ExerciseServices& services, Interaction& ui, PickerTexts* texts,
                QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    QComboBox* kindField() const { return m_kind; }
    QComboBox* groupingField() const { return m_grouping; }
    AccountField* parentField() const { return m_parent; }
    QComboBox* adjustmentField() const { return m_adjustment; }

protected:
    bool loadRecord(const QString& key) override;
    void clearRecord() override;
    SaveOutcome saveRecord() override;
    bool deleteRecord() override;
    QWidget* firstInput() const override;

private:
    void buildFields(PickerTexts* texts);
    void groupingChosen(int index);
    void showRecord(const Account& account);
    Account record() const;
    // The field a refusal puts the focus back in.
    QWidget* fieldOf(ChartField field) const;

    ChartOfAccounts m_chart;
    QLineEdit* m_name = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_grouping = nullptr;
    AccountField* m_parent = nullptr;
    QComboBox* m_adjustment = nullptr;
    bool m_showing = false; // filling the fields: choices are not checks
};

} // namespace zorv::ui
