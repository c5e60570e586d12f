// The entry-templates window: the type as the key (it must exist), the two lists under
// their tabs, and the template read, stored and deleted through EntryTemplates.
#include "ui/templates/entry_templates_window.h"

#include "ui/journal/entry_grid_pickers.h"
#include "ui/templates/template_list_view.h"
#include "ui/widgets/retry_outcome.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zorv::ui {

namespace {

constexpr int kListHeight = 167; // 2500 twips
constexpr int kListWidth = 480;

MaintenanceLayout templatesLayout() {
    MaintenanceLayout layout;
    layout.objectName = QStringLiteral("frmActuModelosDeAsientos");
    layout.caption = QStringLiteral("Modelos Prediseñados");
    layout.keyLabel = QStringLiteral("&Tipo de Asiento:");
    layout.keyMaxLength = 2; // TipoComp.Codigo
    layout.deleteQuestion = QStringLiteral("¿ Desea eliminar el modelo prediseñado ?");
    return layout;
}

} // namespace

EntryTemplatesWindow::EntryTemplatesWindow(const ExerciseServices& services, Interaction& ui,
                                           PickerTexts* texts, QWidget* parent)
    : MaintenanceWindow(templatesLayout(), ui, parent)
    , m_services(services)
    , m_texts(texts)
    , m_templates(services.onBoth<EntryTemplates>(ui)) {
    m_templates.createLists();
    formArea()->addWidget(buildSides(ui));
    keyField()->setNameVisible(true);
    keyField()->setLookup([this] { return pickEntryType(m_services, this->ui(), this, m_texts); });
    // Enter moves on from any code; the type is checked before the focus leaves.
    keyField()->setEnterCheck([this] { return code().isEmpty() || acceptType(); });
    keyField()->setLeaveCheck([this] { keyLeft(); });
    connect(modifyButton(), &QPushButton::clicked, this, [this] {
        TemplateListView* shown = shownList();
        shown->goToCell(qMax(shown->currentIndex().row(), 0), kTemplateAccountColumn);
    });
    clearRecord();
}

QTabWidget* EntryTemplatesWindow::buildSides(Interaction& ui) {
    m_sides = new QTabWidget(form());
    m_sides->setObjectName(QStringLiteral("tabDebeHaber"));
    // F6 and F7 reach the lists; Enter goes from the key straight into the shown list.
    m_sides->setFocusPolicy(Qt::NoFocus);
    m_sides->tabBar()->setFocusPolicy(Qt::NoFocus);
    m_debit = new TemplateListView(m_templates, TemplateSide::Debit, ui);
    m_debit->setObjectName(QStringLiteral("grdDebe"));
    m_credit = new TemplateListView(m_templates, TemplateSide::Credit, ui);
    m_credit->setObjectName(QStringLiteral("grdHaber"));
    for (TemplateListView* list : {m_debit, m_credit}) {
        list->setMinimumSize(kListWidth, kListHeight);
        list->setAccountPicker(
            [this] { return pickAccountCode(m_services, this->ui(), this, m_texts); });
    }
    m_sides->addTab(m_debit, QStringLiteral("DEBE"));
    m_sides->addTab(m_credit, QStringLiteral("HABER"));
    return m_sides;
}

TemplateListView* EntryTemplatesWindow::list(TemplateSide side) const {
    return side == TemplateSide::Debit ? m_debit : m_credit;
}

TemplateListView* EntryTemplatesWindow::shownList() const {
    return m_sides->currentWidget() == m_credit ? m_credit : m_debit;
}

void EntryTemplatesWindow::showSide(TemplateSide side) {
    m_sides->setCurrentWidget(list(side));
    if (list(side)->isEnabled()) list(side)->setFocus(Qt::OtherFocusReason);
}

bool EntryTemplatesWindow::acceptType() {
    TemplateCodeCheck check;
    if (!completed([&] { check = m_templates.checkType(code()); })) return false;
    if (check.accepted()) {
        keyField()->setName(check.name);
        return true;
    }
    ui().message(check.refusal, Icon::Warning);
    keyField()->setText({});
    keyField()->setName({});
    return false;
}

// Leaving the key: an unknown type takes the focus back once the focus change is over;
// a known one opens its template (or a new one) with the debit list in front.
void EntryTemplatesWindow::keyLeft() {
    if (code().isEmpty() || keyField()->lookupOpen()) return;
    if (!acceptType()) {
        QTimer::singleShot(0, keyField(), [this] { keyField()->setFocus(Qt::OtherFocusReason); });
        return;
    }
    m_sides->setCurrentWidget(m_debit);
    enterKey();
    m_debit->setCurrentIndex(m_debit->lines()->index(0, kTemplateAccountColumn));
}

// A retry question answered Cancel reaches the pattern, which goes back to the key.
bool EntryTemplatesWindow::loadRecord(const QString&) {
    if (!m_templates.hasTemplate(code())) return false;
    m_templates.loadLists(code());
    m_debit->reload();
    m_credit->reload();
    return true;
}

// Both lists back to one blank line each.
void EntryTemplatesWindow::clearRecord() {
    // Cancelled, the work tables keep their lines; the grids show them.
    completed([this] { m_templates.resetLists(); });
    m_debit->reload();
    m_credit->reload();
}

MaintenanceWindow::SaveOutcome EntryTemplatesWindow::saveRecord() {
    if (code().isEmpty()) return SaveOutcome::Cleared;
    m_debit->commitOpenCell();
    m_credit->commitOpenCell();
    return m_templates.save(code(), mode() == Mode::Modifying) ? SaveOutcome::Saved
                                                               : SaveOutcome::Refused;
}

bool EntryTemplatesWindow::deleteRecord() {
    return m_templates.remove(code());
}

QWidget* EntryTemplatesWindow::firstInput() const {
    return shownList();
}

void EntryTemplatesWindow::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F6)
        return showSide(TemplateSide::Debit);
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F7)
        return showSide(TemplateSide::Credit);
    MaintenanceWindow::keyPressEvent(event);
}

} // namespace zorv::ui
