// The entry types window: the type's fields, the grouping options (kept from one type to
// the next, as the kind last chosen or loaded), and the two design buttons.
#include "ui/accounts/entry_types_window.h"

#include "ui/widgets/field_helpers.h"
#include "ui/widgets/lookup_dialog.h"
#include "ui/widgets/retry_outcome.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zorv::ui {

namespace {

// The five texts become buttons with ids 1 to 5 in this order; chosenKind and kindOption convert
// those ids to and from GroupingKind, and the fourth is the one laid out beside the source code
// field.
const QString kOptionTexts[] = {
    QStringLiteral("Agrupados de Compras ( Toma cuentas de  FC - NCC - NDC )"),
    QStringLiteral("Agrupados de Ventas ( Toma Cuentas de FV - NCV - NDV )"),
    QStringLiteral("Agrupados de Cajas y Bancos ( Toma cuentas de Caja - Bancos - Che. 3ro - "
                   "Tarjetas )"),
    QStringLiteral("Agrupados de tipo de asiento ="),
    QStringLiteral("Agrupados de carga Manual"),
};

} // namespace

EntryTypesWindow::EntryTypesWindow(const ExerciseServices& services, Interaction& ui,
                                   PickerTexts* texts, QWidget* parent)
    : MaintenanceWindow({.objectName = QStringLiteral("frmActuTiposDeComprobante"),
                         .caption = QStringLiteral("Tipos de Asiento"),
                         .keyLabel = QStringLiteral("&Código:"),
                         .keyMaxLength = EntryTypes::kCodeSize},
                        ui, parent)
    , m_types(services.onExercise<EntryTypes>(ui)) {
    buildFields(texts);
    // The key lookup lists every type, while the source field's lookup lists only ordinary types.
    keyField()->setLookup([this, texts] { return lookUp(&EntryTypes::typeRows, texts); });
    clearRecord();
}

void EntryTypesWindow::buildFields(PickerTexts* texts) {
    m_name = new QLineEdit(form());
    m_name->setObjectName(QStringLiteral("txtDescripcion"));
    m_name->setMaxLength(EntryTypes::kNameSize);
    widenFor(m_name, 22);
    m_grouping = new QCheckBox(QStringLiteral("&Agrupador"), form());
    m_grouping->setObjectName(QStringLiteral("chkAgrupador"));
    m_source = new CodeField(form(), EntryTypes::kCodeSize);
    m_source->setObjectName(QStringLiteral("txtAsientoAgrupa"));
    // The source field shows only the code, without the name beside it.
    m_source->setNameVisible(false);
    m_source->setLookup([this, texts] { return lookUp(&EntryTypes::ordinaryTypeRows, texts); });

    addRow(QStringLiteral("&Descripción:"), m_name);
    // An empty label puts the check box in the field column under the description.
    formLayout()->addRow(QString(), m_grouping);
    formArea()->addWidget(buildKinds());
    m_updateAll = new QPushButton(QStringLiteral("Actualizar Diseño de TODOS los Agrupados"), this);
    m_updateAll->setObjectName(QStringLiteral("cmdActualizarTodos"));
    formArea()->addWidget(m_updateAll, 0, Qt::AlignLeft);

    // setChecked emits toggled only when the state changes, so loadRecord and clearRecord also set
    // the frame's visibility directly; clearing an already unchecked box would otherwise leave the
    // frame as it was.
    connect(m_grouping, &QCheckBox::toggled, m_kinds, &QWidget::setVisible);
    connect(m_design, &QPushButton::clicked, this, &EntryTypesWindow::generateDesign);
    connect(m_updateAll, &QPushButton::clicked, this, &EntryTypesWindow::updateAllDesigns);
}

QGroupBox* EntryTypesWindow::buildKinds() {
    m_kinds = new QGroupBox(QStringLiteral("Tipos de Asientos Agrupadores"), form());
    m_kinds->setObjectName(QStringLiteral("fraAgrupadores"));
    m_options = new QButtonGroup(m_kinds);
    auto* grid = new QGridLayout(m_kinds);
    // Ids start at 1 because checkedId() returns -1 when no button is checked, which chosenKind
    // turns into NotChosen.
    int id = 1;
    for (const QString& text : kOptionTexts) {
        auto* option = new QRadioButton(text, m_kinds);
        option->setObjectName(QStringLiteral("optAgrupa%1").arg(id));
        m_options->addButton(option, id);
        // Option 4 spans only column 0 and leaves column 1 of its row for the source field; the
        // others span both columns.
        grid->addWidget(option, id - 1, 0, 1, id == 4 ? 1 : 2);
        ++id;
    }
    // Row 3 is option 4's row (id 4 minus 1).
    grid->addWidget(m_source, 3, 1, Qt::AlignLeft);
    m_designLabel =
        new QLabel(QStringLiteral("Generar diseño de asiento Agrupador con MIS cuentas"), m_kinds);
    m_design = new QPushButton(QStringLiteral("Generar Diseño"), m_kinds);
    m_design->setObjectName(QStringLiteral("cmdGenerarDiseno"));
    auto* designRow = new QHBoxLayout;
    designRow->addWidget(m_designLabel);
    designRow->addWidget(m_design);
    designRow->addStretch(1);
    // Row 5 sits below the five option rows 0 to 4.
    grid->addLayout(designRow, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // idClicked is emitted by user clicks, not by setChecked, so loadRecord calls kindChosen
    // itself after checking the loaded kind.
    connect(m_options, &QButtonGroup::idClicked, this, &EntryTypesWindow::kindChosen);
    return m_kinds;
}

QRadioButton* EntryTypesWindow::kindOption(GroupingKind kind) const {
    return static_cast<QRadioButton*>(m_options->button(int(kind)));
}

GroupingKind EntryTypesWindow::chosenKind() const {
    const int id = m_options->checkedId();
    // Any id below 1, including -1 when nothing is checked, gives NotChosen; ids 1 to 5 convert
    // directly.
    return id < 1 ? GroupingKind::NotChosen : GroupingKind(id);
}

void EntryTypesWindow::kindChosen() {
    // Only the manual kind (option 5) hides the design label and button; every other kind, and
    // NotChosen, shows them.
    const bool manual = chosenKind() == GroupingKind::Manual;
    m_designLabel->setVisible(!manual);
    m_design->setVisible(!manual);
}

// The member pointer picks which row set the picker shows; a cancelled lookup returns an empty
// code.
QString EntryTypesWindow::lookUp(LookupRows (EntryTypes::*rows)(), PickerTexts* texts) {
    return unlessCancelled([&] { return runLookup((m_types.*rows)(), ui(), this, texts); },
                           QString());
}

bool EntryTypesWindow::loadRecord(const QString& code) {
    const std::optional<EntryType> type = m_types.find(code);
    if (!type) return false;
    m_name->setText(type->name);
    m_grouping->setChecked(type->grouping);
    m_kinds->setVisible(type->grouping);
    kindOption(type->kind)->setChecked(true);
    // Needed because checking the option in code does not emit idClicked.
    kindChosen();
    m_source->setText(type->sourceCode);
    return true;
}

// The options keep their choice: a new type is saved with the kind last chosen or loaded.
void EntryTypesWindow::clearRecord() {
    // The source code field keeps its text too, as the options keep their choice.
    m_name->clear();
    m_grouping->setChecked(false);
    m_kinds->setVisible(false);
}

MaintenanceWindow::SaveOutcome EntryTypesWindow::saveRecord() {
    const EntryType type{key(), m_name->text(), m_grouping->isChecked(), chosenKind(),
                         m_source->text()};
    const EntryTypeResult result = m_types.save(type, saveMode());
    // The name takes the focus unless the refusal concerns the source code or the code itself.
    QWidget* field = m_name;
    if (result.field == EntryTypeField::SourceCode) field = m_source;
    if (result.field == EntryTypeField::Code) field = keyField();
    return saveOutcome(result, field);
}

bool EntryTypesWindow::deleteRecord() {
    // The delete passes no focus field to deleteOutcome.
    return deleteOutcome(m_types.remove(key()));
}

QWidget* EntryTypesWindow::firstInput() const {
    return m_name;
}

// Esc in the option-4 box closes the window, as in the code field.
void EntryTypesWindow::escapePressed(QWidget* focus) {
    // isAncestorOf also catches the focus on a widget inside the source field.
    if (focus && (focus == m_source || m_source->isAncestorOf(focus)))
        closeWindow();
    else
        MaintenanceWindow::escapePressed(focus);
}

// The check box and the options lock and unlock with the other inputs.
void EntryTypesWindow::modeChanged(Mode) {
    // The base's mode sets the name field's enabled state, and the check box and every option copy
    // it; the mode argument itself is not read.
    m_grouping->setEnabled(m_name->isEnabled());
    for (QAbstractButton* option : m_options->buttons())
        option->setEnabled(m_name->isEnabled());
}

void EntryTypesWindow::showDesignResult(const DesignResult& result) {
    if (result.ok)
        ui().message(EntryTypes::finishedMessage(), Icon::Information);
    else
        ui().message(result.error, Icon::Error);
}

void EntryTypesWindow::generateDesign() {
    // With a blank code nothing is generated and no message is shown.
    if (key().trimmed().isEmpty()) return;
    // The design uses the kind and source code as they stand on screen, saved or not.
    showDesignResult(m_types.generateDesign(key(), chosenKind(), m_source->text()));
}

void EntryTypesWindow::updateAllDesigns() {
    // Unlike generateDesign, this needs no code in the key field.
    showDesignResult(m_types.updateAllDesigns());
}

} // namespace zorv::ui
