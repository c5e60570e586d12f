// The maintenance-window pattern: modes, the two button bars, and the keys.
#include "ui/widgets/maintenance_window.h"

#include "core/common/field_rules.h"
#include "core/common/retry.h"
#include "ui/shell/icons.h"
#include "ui/widgets/field_helpers.h"
#include "ui/widgets/retry_outcome.h"
#include "ui/widgets/standard_buttons.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zorv::ui {

namespace {

// Enter on a focused bar button presses it, as it does in a dialog.
class EnterClicks : public QObject {
public:
    using QObject::QObject;

protected:
    // Only Return and Enter key presses are consumed, so Space and mouse clicks still reach the
    // button. The cast holds because addBarButton installs this filter only on bar buttons.
    // Returning true stops the key here, so it never reaches the window's own key handling.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        static_cast<QPushButton*>(watched)->click();
        return true;
    }
};

// A sunken horizontal rule, used twice: between the key row and the form, and between the form and
// the bars.
QFrame* separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// The initializers read m_layout, not `layout`, because `layout` has already been moved from. This
// works because m_layout is declared before the widgets. m_rows has no parent until m_formArea
// takes it.
MaintenanceWindow::MaintenanceWindow(MaintenanceLayout layout, Interaction& ui, QWidget* parent)
    : QWidget(parent)
    , m_layout(std::move(layout))
    , m_ui(ui)
    , m_keyLabel(new QLabel(m_layout.keyLabel, this))
    , m_key(new CodeField(this, m_layout.keyMaxLength))
    , m_form(new QWidget(this))
    , m_formArea(new QVBoxLayout(m_form))
    , m_rows(new QFormLayout) {
    setObjectName(m_layout.objectName);
    setWindowTitle(m_layout.caption);
    m_key->setObjectName(QStringLiteral("txtCodigo"));
    m_key->setNameVisible(false);

    // The label's "&" mnemonic then focuses the key field.
    m_keyLabel->setBuddy(m_key);
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(m_keyLabel);
    keyRow->addWidget(m_key, 1);

    // No margins, so the form's rows start at the same edge as the key row; main's margins frame
    // both.
    m_formArea->setContentsMargins(0, 0, 0, 0);
    m_rows->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_formArea->addLayout(m_rows);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(12, 10, 12, 10);
    main->addLayout(keyRow);
    main->addWidget(separator(this));
    main->addWidget(m_form);
    main->addStretch(1);
    main->addWidget(separator(this));
    main->addWidget(buildBars());

    // An empty key closes the window and answers false. The check does not trim, so a key of "  "
    // passes here, and enterKey then ignores it because it trims.
    m_key->setEnterCheck([this] {
        if (!key().isEmpty()) return true;
        closeWindow();
        return false;
    });
    // Leaving the key field is what loads the record or starts add mode.
    m_key->setLeaveCheck([this] { enterKey(); });
    // m_mode already starts as KeyEntry, so setMode is not called here and modeChanged is not run
    // at construction.
    showBars(false, false);
}

// The EnterClicks filter is parented to the button, so it is deleted with it. `bar` must already
// have a layout, which buildBars gives each bar before adding buttons.
QPushButton* MaintenanceWindow::addBarButton(QWidget* bar, const QString& name,
                                             const QString& text) {
    auto* button = new QPushButton(text, bar);
    button->setObjectName(name);
    button->setIconSize(QSize(22, 22));
    button->setMinimumHeight(34);
    button->installEventFilter(new EnterClicks(button));
    bar->layout()->addWidget(button);
    return button;
}

QWidget* MaintenanceWindow::buildBars() {
    auto* bars = new QWidget(this);
    m_confirmBar = new QWidget(bars);
    m_modifyBar = new QWidget(bars);
    // The layouts are made first because addBarButton appends to bar->layout().
    for (QWidget* bar : {m_confirmBar, m_modifyBar}) {
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(0, 0, 0, 0);
    }
    m_confirm = addBarButton(m_confirmBar, QStringLiteral("cmdGrabar"), m_layout.confirmText);
    m_confirmExit = addBarButton(m_confirmBar, QStringLiteral("cmdSalir"), m_layout.exitText);
    m_modify = addBarButton(m_modifyBar, QStringLiteral("cmdModificar"), m_layout.modifyText);
    m_delete = addBarButton(m_modifyBar, QStringLiteral("cmdEliminar"), m_layout.deleteText);
    m_modifyExit = addBarButton(m_modifyBar, QStringLiteral("cmdSalir2"), m_layout.exitText);
    setStandardButton(m_confirm, StandardButton::Save);
    setStandardButton(m_confirmExit, StandardButton::Exit);
    setStandardButton(m_delete, StandardButton::Delete);
    setStandardButton(m_modifyExit, StandardButton::Exit);
    // There is no StandardButton kind for modify, so its picture and tooltip are set here.
    m_modify->setIcon(icon(QStringLiteral("edit")));
    m_modify->setToolTip(m_layout.modifyText);

    connect(m_confirm, &QPushButton::clicked, this, &MaintenanceWindow::confirmChanges);
    connect(m_modify, &QPushButton::clicked, this, &MaintenanceWindow::startModify);
    connect(m_delete, &QPushButton::clicked, this, &MaintenanceWindow::deleteCurrent);
    connect(m_confirmExit, &QPushButton::clicked, this, &MaintenanceWindow::closeWindow);
    connect(m_modifyExit, &QPushButton::clicked, this, &MaintenanceWindow::closeWindow);

    auto* row = new QHBoxLayout(bars);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(m_confirmBar);
    row->addWidget(m_modifyBar);
    // Keeps the bar area at one button's height while both bars are hidden (KeyEntry), so the form
    // does not shift when a bar appears.
    bars->setMinimumHeight(m_confirm->sizeHint().height());
    return bars;
}

// With neither bar shown, this falls to m_confirmExit.
QPushButton* MaintenanceWindow::exitButton() const {
    return modifyBarShown() ? m_modifyExit : m_confirmExit;
}

// isHidden() reflects only showBars, so the answer is right even before the window is first shown,
// when isVisible() would be false for both bars.
bool MaintenanceWindow::confirmBarShown() const {
    return !m_confirmBar->isHidden();
}

bool MaintenanceWindow::modifyBarShown() const {
    return !m_modifyBar->isHidden();
}

void MaintenanceWindow::showBars(bool confirmBar, bool modifyBar) {
    m_confirmBar->setVisible(confirmBar);
    m_modifyBar->setVisible(modifyBar);
}

// The caption is set before modeChanged, so the hook sees the new title. Modifying is entered both
// from enterKey and from startModify, so the hook gets Modifying twice in one edit.
void MaintenanceWindow::setMode(Mode mode) {
    m_mode = mode;
    switch (mode) {
    case Mode::KeyEntry:
        setWindowTitle(m_layout.caption);
        break;
    case Mode::Adding:
        setWindowTitle(m_layout.caption + QStringLiteral(" (ALTA)"));
        break;
    case Mode::Modifying:
        setWindowTitle(m_layout.caption + QStringLiteral(" (MODIFICACION)"));
        break;
    }
    modeChanged(mode);
}

void MaintenanceWindow::addRow(const QString& label, QWidget* field) {
    addFieldRow(m_rows, label, field);
}

// A key that is blank after trimming, or a key whose lookup is still open, does nothing.
// loadRecord runs inside completed(), so a RetryCancelled from it takes the path below instead of
// escaping.
void MaintenanceWindow::enterKey() {
    if (key().trimmed().isEmpty() || m_key->lookupOpen()) return;
    bool found = false;
    if (!completed([&] { found = loadRecord(key()); })) {
        // The user gave up: back to the key once the key field has finished leaving.
        QTimer::singleShot(0, this, &MaintenanceWindow::resetForm);
        return;
    }
    if (found) {
        // The key field is a child of the window, not of m_form, so it stays enabled here; only
        // startModify locks it.
        enableInputs(m_form, false);
        showBars(false, true);
        setMode(Mode::Modifying);
        m_modify->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Not found: the fields are blanked in case loadRecord left values behind. The key stays,
    // because it is the new record's key.
    clearRecord();
    enableInputs(m_form, true);
    showBars(true, false);
    setMode(Mode::Adding);
    if (QWidget* first = firstInput()) first->setFocus(Qt::OtherFocusReason);
}

// The key is disabled so that the record being edited cannot be switched. resetForm is what
// re-enables it.
void MaintenanceWindow::startModify() {
    enableInputs(m_form, true);
    m_key->setEnabled(false);
    showBars(true, false);
    setMode(Mode::Modifying);
    if (QWidget* first = firstInput()) first->setFocus(Qt::OtherFocusReason);
}

// Saved and Cleared both go back to the key. Refused leaves the form, the mode and the focus as
// the hook left them.
void MaintenanceWindow::confirmChanges() {
    if (saveRecord() != SaveOutcome::Refused) resetForm();
}

// An empty deleteQuestion deletes without asking. A No answer, or a refusal from deleteRecord,
// leaves the window in modify mode on the same record.
void MaintenanceWindow::deleteCurrent() {
    if (!m_layout.deleteQuestion.isEmpty() && !confirm(m_ui, m_layout.deleteQuestion)) return;
    if (deleteRecord()) resetForm();
}

// The key is re-enabled because startModify may have locked it. Its text and name are emptied
// after the mode is back to KeyEntry, and the focus goes to it last.
void MaintenanceWindow::resetForm() {
    clearRecord();
    enableInputs(m_form, true);
    m_key->setEnabled(true);
    showBars(false, false);
    setMode(Mode::KeyEntry);
    m_key->setText({});
    m_key->setName({});
    m_key->setFocus(Qt::OtherFocusReason);
}

void MaintenanceWindow::closeWindow() {
    closeWindowOf(this);
}

// The focus counts as being in the key field when it is the field or any widget inside it. A null
// focus resets rather than closes.
void MaintenanceWindow::escapePressed(QWidget* focus) {
    if (focus && (focus == m_key || m_key->isAncestorOf(focus)))
        closeWindow();
    else
        resetForm();
}

// Only a bare Esc is handled; Esc with any modifier, and every other key, goes to QWidget.
void MaintenanceWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        escapePressed(focusWidget());
        return;
    }
    QWidget::keyPressEvent(event);
}

// The walk starts after the key and stops when the chain wraps back to it or ends. It keeps only
// focusable widgets inside m_form that have no focus proxy. The pairs are then linked in list
// order; for example, with form fields A and B the links are key→A, A→B, B→confirm, and so on.
void MaintenanceWindow::fixTabOrder() {
    // Key, then the form's fields in the order they were made, then the bars' buttons.
    QList<QWidget*> order{m_key};
    for (QWidget* w = m_key->nextInFocusChain(); w && w != m_key; w = w->nextInFocusChain())
        if (m_form->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus && !w->focusProxy())
            order << w;
    order << m_confirm << m_confirmExit << m_modify << m_delete << m_modifyExit;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// The key's label takes the width of the form's labels, so that the key stands in the
// column of the fields below it.
void MaintenanceWindow::alignKeyWithForm() {
    // Takes the widest label hint among the form's rows; with no rows this is 0.
    int width = 0;
    for (int row = 0; row < m_rows->rowCount(); ++row)
        if (QLayoutItem* label = m_rows->itemAt(row, QFormLayout::LabelRole))
            width = qMax(width, label->sizeHint().width());
    // If the key label is already as wide as the widest form label, nothing changes. For example,
    // form labels of 120 and 90 with a key label of 80 give the key label a minimum width of 120,
    // aligned like the form's labels.
    if (width <= m_keyLabel->sizeHint().width()) return;
    m_keyLabel->setMinimumWidth(width);
    m_keyLabel->setAlignment(m_rows->labelAlignment());
}

// The setup runs only on the first show. Derived windows add their fields after this base
// constructor has finished, so the form is complete only by now. Later shows keep the tab order
// and field behaviour already set.
void MaintenanceWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    alignKeyWithForm();
    fixTabOrder();
    selectOnEntryAll(m_form);
    enterMovesOnAll(m_form);
    centreInMainWindow(this);
    m_key->setFocus(Qt::OtherFocusReason);
}

} // namespace zorv::ui
