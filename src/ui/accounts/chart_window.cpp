// The chart of accounts window: its fields, and the service's answers shown with the focus
// put back where the user must correct them.
#include "ui/accounts/chart_window.h"

#include "ui/accounts/account_tree_dialog.h"
#include "ui/widgets/account_field.h"
#include "ui/widgets/field_helpers.h"
#include "ui/widgets/retry_outcome.h"

#include <QComboBox>
#include <QLineEdit>

namespace zorv::ui {

namespace {

// The items keep the order of `entries`, so a combo index equals the entry's position; showRecord
// and record() convert that index to and from the account enums.
QComboBox* listOf(const QStringList& entries, const char* name, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(entries);
    return list;
}

} // namespace

ChartWindow::ChartWindow(const ExerciseServices& services, Interaction& ui, PickerTexts* texts,
                         QWidget* parent)
    : MaintenanceWindow({.objectName = QStringLiteral("frmActuPlanDeCuentas"),
                         .caption = QStringLiteral("Plan de Cuentas"),
                         .keyLabel = QStringLiteral("Código de C&uenta:"),
                         .keyMaxLength = ChartOfAccounts::kCodeSize,
                         .deleteText = QStringLiteral("Eliminar cuenta"),
                         .deleteQuestion = QStringLiteral("¿ Desea eliminar la cuenta contable ?")},
                        ui, parent)
    , m_chart(services.onExercise<ChartOfAccounts>(ui)) {
    // The fields must exist before clearRecord, which fills them through showRecord.
    buildFields(texts);
    keyField()->setLookup([this, texts] { return runAccountLookup(m_chart, this, texts); });
    // The window opens on a default Account, so the key lookup and every field start from the
    // empty record.
    clearRecord();
}

void ChartWindow::buildFields(PickerTexts* texts) {
    m_name = new QLineEdit(form());
    m_name->setObjectName(QStringLiteral("txtNombre"));
    m_name->setMaxLength(ChartOfAccounts::kNameSize);
    widenFor(m_name, 34);
    m_kind = listOf(accountKindNames(), "cboTipo", form());
    m_grouping = listOf({QStringLiteral("No"), QStringLiteral("Sí")}, "cboAgrupadora", form());
    m_parent = new AccountField(m_chart, texts, form());
    m_parent->setObjectName(QStringLiteral("txtSumariza"));
    m_adjustment = listOf(adjustmentClassNames(), "cboAjuste", form());

    addRow(QStringLiteral("No&mbre de la Cuenta:"), m_name);
    addRow(QStringLiteral("&Tipo de Cuenta:"), m_kind);
    addRow(QStringLiteral("¿Es una cuenta &agrupadora?"), m_grouping);
    addRow(QStringLiteral("Cuenta agru&padora a la que pertenece:"), m_parent);
    addRow(QStringLiteral("¿Es una cuenta a&justable por inflación?"), m_adjustment);
    connect(m_grouping, &QComboBox::currentIndexChanged, this, &ChartWindow::groupingChosen);
}

// Making an account a grouping account is checked the moment it is chosen: an account with
// journal lines goes back to "No".
void ChartWindow::groupingChosen(int index) {
    // Only a change to index 1 ("Sí") is checked, and not while showRecord fills the fields;
    // switching back to "No" is never checked.
    if (m_showing || index != 1) return;
    // The check runs on the code currently in the key field; unlessCancelled is given a Cancelled
    // result as its fallback value.
    const AccountResult check = unlessCancelled([&] { return m_chart.checkGrouping(key()); },
                                                AccountResult::with(MaintenanceStatus::Cancelled));
    if (check.ok()) return;
    showRefusal(ui(), check, nullptr);
    // Blocking the signals keeps setCurrentIndex(0) from emitting currentIndexChanged and
    // re-entering this method; the blocker lifts when it goes out of scope.
    const QSignalBlocker quiet(m_grouping);
    m_grouping->setCurrentIndex(0);
}

void ChartWindow::showRecord(const Account& a) {
    // The flag spans every setter below, so loading a grouping account does not trigger the check
    // in groupingChosen.
    m_showing = true;
    m_name->setText(a.name);
    // The combo indexes follow the enum values, as filled by listOf from accountKindNames() and
    // adjustmentClassNames().
    m_kind->setCurrentIndex(int(a.kind));
    m_grouping->setCurrentIndex(a.grouping ? 1 : 0);
    m_parent->setText(a.parent);
    m_parent->showName();
    m_adjustment->setCurrentIndex(int(a.adjustment));
    m_showing = false;
}

// The values follow Account's member order (code, name, grouping, kind, parent, adjustment), which
// differs from the order of the rows on screen.
Account ChartWindow::record() const {
    return {key(),
            m_name->text(),
            m_grouping->currentIndex() == 1,
            AccountKind(m_kind->currentIndex()),
            m_parent->text(),
            AdjustmentClass(m_adjustment->currentIndex())};
}

// When the code is not found, the fields keep what they showed and false is returned.
bool ChartWindow::loadRecord(const QString& code) {
    const auto account = m_chart.find(code);
    if (account) showRecord(*account);
    return account.has_value();
}

void ChartWindow::clearRecord() {
    showRecord({});
}

QWidget* ChartWindow::fieldOf(ChartField field) const {
    switch (field) {
    case ChartField::Code:
        // While the key field is disabled a refusal about the code cannot focus it, so the focus
        // goes to the first editable input, the name.
        return keyField()->isEnabled() ? keyField() : firstInput();
    case ChartField::Name:
        return m_name;
    case ChartField::Kind:
        return m_kind;
    case ChartField::Grouping:
        return m_grouping;
    case ChartField::Parent:
        return m_parent;
    case ChartField::Adjustment:
        return m_adjustment;
    }
    // Reached only for a ChartField value outside the listed cases.
    return m_name;
}

MaintenanceWindow::SaveOutcome ChartWindow::saveRecord() {
    const AccountResult result = m_chart.save(record(), saveMode());
    return saveOutcome(result, fieldOf(result.field));
}

bool ChartWindow::deleteRecord() {
    // The confirmation is passed as already given; the question the window uses is the
    // deleteQuestion set in the constructor's layout.
    const AccountResult result = m_chart.remove(key(), Confirmation::Given);
    return deleteOutcome(result, fieldOf(result.field));
}

QWidget* ChartWindow::firstInput() const {
    return m_name;
}

} // namespace zorv::ui
