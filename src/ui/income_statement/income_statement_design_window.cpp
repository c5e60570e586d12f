// The income statement design window: the toolbar's states, the concept fields, the items
// grid and its editor; every read, check and write goes through IncomeStatementDesign.
#include "ui/income_statement/income_statement_design_window.h"

#include "core/exercise/exercise_context.h"
#include "core/income_statement/income_statement_design_page.h"
#include "core/income_statement/income_statement_report.h"
#include "ui/journal/entry_grid_pickers.h"
#include "ui/widgets/code_field.h"
#include "ui/widgets/field_helpers.h"
#include "ui/widgets/lookup_dialog.h"
#include "ui/widgets/retry_outcome.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace zorv::ui {

namespace {

const char* const kActions[] = {"Nuevo", "Eliminar", "Editar", "Buscar",   "Guardar", "Top",
                                "Prev",  "Next",     "Last",   "Cancelar", "Salir"};

} // namespace

IncomeStatementDesignWindow::IncomeStatementDesignWindow(
    ExerciseContext& context, Interaction& ui, std::function<void(const QString&)> showPage,
    QWidget* parent)
    : QDialog(parent)
    , m_services(ExerciseServices::openIn(context))
    , m_ui(ui)
    , m_showPage(std::move(showPage))
    , m_exerciseName(context.exerciseName())
    , m_dataFolder(context.dataDirectory())
    , m_texts(&context.pickerTexts())
    , m_design(m_services.onExercise<IncomeStatementDesign>(ui))
    , m_caption(QStringLiteral("Definición de Estado de Resultados"))
    , m_description(new QLineEdit(this))
    , m_position(new QLineEdit(this))
    , m_operation(new QComboBox(this))
    , m_items(new QTableWidget(0, 3, this))
    , m_item(new CodeField(this, 8))
    , m_add(new QPushButton(QStringLiteral("Agregar"), this))
    , m_find(new QPushButton(QStringLiteral("Buscar"), this))
    , m_remove(new QPushButton(QStringLiteral("Borrar"), this))
    , m_modify(new QPushButton(QStringLiteral("Modificar"), this)) {
    setObjectName(QStringLiteral("frmEstadoResultados"));
    setWindowState(windowState() | Qt::WindowMaximized);
    QToolBar* toolbar = buildToolbar();
    m_description->setMaxLength(100);
    m_position->setMaxLength(3);
    m_position->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    m_operation->addItems({QStringLiteral("SUMA"), QStringLiteral("RESTA")});
    m_items->setHorizontalHeaderLabels({QStringLiteral("Cuenta"),
                                        QStringLiteral("Nombre de la Cuenta"),
                                        QStringLiteral("Operación (+/-)")});
    // The name takes the width; the code and the sign keep what they need.
    m_items->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_items->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_items->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_items->setSelectionBehavior(QAbstractItemView::SelectRows);
    buildItemEditor();
    buildLayout(toolbar);
    selectOnEntryAll(this);
    enterMovesOnAll(this);
    reload(0);
}

void IncomeStatementDesignWindow::buildLayout(QToolBar* toolbar) {
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Descripción del Concepto:"), m_description);
    form->addRow(QStringLiteral("Orden / Posición dentro del Informe:"), m_position);
    form->addRow(QStringLiteral("Operación:"), m_operation);
    auto* editor = new QHBoxLayout;
    editor->addWidget(new QLabel(QStringLiteral("Cuenta / Sub Cuenta"), this));
    for (QWidget* w : std::initializer_list<QWidget*>{m_item, m_add, m_find, m_remove, m_modify})
        editor->addWidget(w);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar);
    layout->addLayout(form);
    layout->addWidget(m_items);
    layout->addLayout(editor);
    layout->addWidget(new QLabel(
        QStringLiteral("[ F1 Buscar ]   [ F2 Nuevo ]   [ F10 Guardar ]   [ F12 Imprimir ]"), this));
    // Enter runs from the concept's fields straight into the item editor; the grid, where a
    // row is chosen for Borrar or Modificar, comes last.
    const std::vector<QWidget*> order{m_description, m_position, m_operation, m_item,
                                      m_add,         m_remove,   m_modify,    m_items};
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

QToolBar* IncomeStatementDesignWindow::buildToolbar() {
    auto* toolbar = new QToolBar(this);
    for (const char* name : kActions)
        m_actions.push_back(toolbar->addAction(QString::fromLatin1(name)));
    using Window = IncomeStatementDesignWindow;
    const std::pair<const char*, void (Window::*)()> handlers[] = {
        {"Nuevo", &Window::addNew},    {"Editar", &Window::edit},
        {"Guardar", &Window::save},    {"Eliminar", &Window::removeCurrent},
        {"Cancelar", &Window::cancel}, {"Buscar", &Window::findConcept}};
    for (const auto& [name, handler] : handlers)
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this, handler);
    connect(action(QStringLiteral("Salir")), &QAction::triggered, this, &QDialog::close);
    connect(action(QStringLiteral("Top")), &QAction::triggered, this, [this] { showConcept(0); });
    connect(action(QStringLiteral("Prev")), &QAction::triggered, this,
            [this] { showConcept(std::max(0, m_index - 1)); });
    connect(action(QStringLiteral("Next")), &QAction::triggered, this,
            [this] { showConcept(std::min(int(m_concepts.size()) - 1, m_index + 1)); });
    connect(action(QStringLiteral("Last")), &QAction::triggered, this,
            [this] { showConcept(int(m_concepts.size()) - 1); });
    return toolbar;
}

void IncomeStatementDesignWindow::buildItemEditor() {
    m_item->setLookup([this] { return pickItem(); });
    m_item->setEnterCheck([this] { return checkItem(); });
    // Leaving the code (or a code chosen in the lookup) shows its name or refuses it; moving
    // to "Agregar"/"Aceptar" leaves the check to the button, so it is said once.
    m_item->setLeaveCheck([this] {
        if (QApplication::focusWidget() != m_add) checkItem();
    });
    m_find->setFocusPolicy(Qt::NoFocus); // like the field's own button: F1 opens the lookup
    connect(m_add, &QPushButton::clicked, this, &IncomeStatementDesignWindow::addItem);
    connect(m_find, &QPushButton::clicked, m_item, &CodeField::runLookup);
    connect(m_remove, &QPushButton::clicked, this, &IncomeStatementDesignWindow::removeItem);
    connect(m_modify, &QPushButton::clicked, this, &IncomeStatementDesignWindow::modifyItem);
}

QAction* IncomeStatementDesignWindow::action(const QString& name) const {
    for (QAction* a : m_actions)
        if (a->text() == name) return a;
    return nullptr;
}

QPushButton* IncomeStatementDesignWindow::itemButton(const QString& name) const {
    for (QPushButton* b : {m_add, m_find, m_remove, m_modify})
        if (b->text() == name) return b;
    return nullptr;
}

const Concept* IncomeStatementDesignWindow::current() const {
    return m_index >= 0 && m_index < int(m_concepts.size()) ? &m_concepts[std::size_t(m_index)]
                                                            : nullptr;
}

// Rereads the concepts and shows `showCode` (the first one when 0 or gone). A read given up
// at the retry question keeps the list shown: an empty one would pass for an empty design.
void IncomeStatementDesignWindow::reload(qint64 showCode) {
    if (auto read = unlessCancelled([&] { return std::optional(m_design.concepts()); },
                                    std::optional<std::vector<Concept>>()))
        m_concepts = std::move(*read);
    int index = m_concepts.empty() ? -1 : 0;
    for (int i = 0; i < int(m_concepts.size()); ++i)
        if (m_concepts[std::size_t(i)].code == showCode) index = i;
    clearItemEditor();
    setMode(Mode::Browsing);
    showConcept(index);
}

void IncomeStatementDesignWindow::refresh() {
    if (m_mode == Mode::Browsing) reload(current() ? current()->code : 0);
}

void IncomeStatementDesignWindow::showConcept(int index) {
    m_index = index;
    const Concept* c = current();
    m_description->setText(c ? c->name : QString());
    m_position->setText(QString::number(c ? c->position : 0));
    m_operation->setCurrentIndex(c && c->operation == QLatin1Char('-') ? 1 : 0);
    m_level = c ? c->level : 1;
    m_items->setRowCount(0);
    for (const QString& item : c ? c->items : QStringList())
        appendRow(item);
    clearItemEditor();
    setMode(m_mode);
}

// An item's name: the account's for level 1, the concept's above.
QString IncomeStatementDesignWindow::nameOf(const QString& item) {
    return unlessCancelled([&] { return m_design.itemName(item, m_level, m_concepts); }, QString());
}

// The item lookup: the chart for a level-1 concept, the concepts of lower levels above.
QString IncomeStatementDesignWindow::pickItem() {
    if (m_level <= 1) return pickAccountCode(m_services, m_ui, this, m_texts);
    return unlessCancelled(
        [&] { return runLookup(m_design.conceptRows(m_level), m_ui, this, m_texts); }, QString());
}

void IncomeStatementDesignWindow::appendRow(const QString& item) {
    const int row = m_items->rowCount();
    m_items->insertRow(row);
    m_items->setItem(row, 0, new QTableWidgetItem(item));
    m_items->setItem(row, 1, new QTableWidgetItem(nameOf(item)));
    m_items->setItem(row, 2, new QTableWidgetItem(QStringLiteral("SUMA")));
}

// Toolbar states: without concepts only "Nuevo" and "Salir"; browsing all but "Guardar" and
// "Cancelar"; adding or editing only "Guardar", "Cancelar" and "Salir".
void IncomeStatementDesignWindow::setMode(Mode mode) {
    m_mode = mode;
    const bool editing = mode != Mode::Browsing;
    const bool any = current() != nullptr;
    for (QAction* a : m_actions) {
        const QString name = a->text();
        const bool always = name == u"Salir";
        const bool whileEditing = name == u"Guardar" || name == u"Cancelar";
        a->setEnabled(always ||
                      (editing ? whileEditing : !whileEditing && (any || name == u"Nuevo")));
    }
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_description, m_position, m_operation, m_item, m_add})
        w->setEnabled(editing);
    updateItemEditor();
    setWindowTitle(m_caption + (mode == Mode::Adding    ? QStringLiteral(" - [ALTA]")
                                : mode == Mode::Editing ? QStringLiteral(" - [EDICION]")
                                                        : QString()));
}

void IncomeStatementDesignWindow::addNew() {
    m_index = -1;
    m_level = 1;
    m_description->clear();
    m_position->setText(QStringLiteral("0"));
    m_operation->setCurrentIndex(0);
    m_items->setRowCount(0);
    clearItemEditor();
    setMode(Mode::Adding);
    m_description->setFocus();
}

void IncomeStatementDesignWindow::edit() {
    if (!current()) return;
    setMode(Mode::Editing);
    m_description->setFocus();
}

Concept IncomeStatementDesignWindow::typed() const {
    Concept c;
    c.code = m_mode == Mode::Editing && current() ? current()->code : 0;
    c.name = m_description->text();
    c.position = m_position->text().toLongLong();
    c.operation = m_operation->currentIndex() == 1 ? QLatin1Char('-') : QLatin1Char('+');
    c.level = m_level; // as stored: an imported level-2 concept stays one
    for (int row = 0; row < m_items->rowCount(); ++row)
        c.items << m_items->item(row, 0)->text();
    return c;
}

void IncomeStatementDesignWindow::save() {
    if (m_mode == Mode::Browsing) return;
    // A code typed in the editor and never added would be lost without a word.
    if (!m_item->text().trimmed().isEmpty()) {
        m_ui.message(QStringLiteral("El renglón ") + m_item->text().trimmed() +
                         QStringLiteral(" no fue agregado: use \"") + m_add->text() +
                         QStringLiteral("\" o borre el código antes de guardar."),
                     Icon::Information);
        m_item->lineEdit()->setFocus();
        return;
    }
    const ConceptResult r = m_design.save(typed());
    if (r.status == ConceptResult::Status::Refused) {
        m_ui.message(r.message, r.icon);
        m_item->lineEdit()->setFocus();
        return;
    }
    if (r.saved()) reload(r.code);
}

void IncomeStatementDesignWindow::removeCurrent() {
    const Concept* c = current();
    if (!c || m_mode != Mode::Browsing) return;
    if (m_ui.ask(QStringLiteral("¿ Desea ELIMINARLO ?"), Buttons::YesNo) != Answer::Yes) return;
    const ConceptResult r = m_design.remove(c->code);
    if (r.status == ConceptResult::Status::Refused) m_ui.message(r.message, r.icon);
    if (r.saved()) {
        reload(0);
        showConcept(int(m_concepts.size()) - 1);
    }
}

void IncomeStatementDesignWindow::cancel() {
    clearItemEditor(); // before the editor is disabled, which would check what it holds
    setMode(Mode::Browsing);
    showConcept(int(m_concepts.size()) - 1);
}

// The code in the editor, as saving will check it: an account of the chart for level 1, a
// concept of a lower level above.
bool IncomeStatementDesignWindow::checkItem() {
    const QString code = m_item->text().trimmed();
    if (code.isEmpty()) return true;
    const auto check = unlessCancelled(
        [&] { return std::optional(m_design.checkItem(code, m_level, m_concepts)); },
        std::optional<ItemCheck>());
    if (!check) return false;
    if (*check != ItemCheck::Fits) {
        m_ui.message(*check == ItemCheck::NoAccount ? QStringLiteral("Cuenta Contable inexistente")
                                                    : itemFaultText(*check, code),
                     Icon::Information);
        m_item->setName({});
        m_item->lineEdit()->setFocus();
        return false;
    }
    m_item->setName(nameOf(code));
    return true;
}

// "Agregar" appends the item; while a row is changed ("Aceptar") it writes that row.
void IncomeStatementDesignWindow::addItem() {
    if (m_item->text().trimmed().isEmpty() || !checkItem()) return;
    const QString code = m_item->text().trimmed();
    if (m_changingRow >= 0 && m_changingRow < m_items->rowCount()) {
        m_items->item(m_changingRow, 0)->setText(code);
        m_items->item(m_changingRow, 1)->setText(nameOf(code));
    } else {
        appendRow(code);
    }
    clearItemEditor();
    m_item->lineEdit()->setFocus();
}

// The one row selected in the grid; otherwise `refusal` is said and nothing comes back.
std::optional<int> IncomeStatementDesignWindow::selectedRow(const QString& refusal) {
    const auto rows = m_items->selectionModel()->selectedRows();
    if (rows.size() == 1) return rows.front().row();
    m_ui.message(refusal, Icon::Information);
    return std::nullopt;
}

void IncomeStatementDesignWindow::removeItem() {
    const auto row =
        selectedRow(QStringLiteral("Para borrar seleccione unicamente un solo movimiento"));
    if (row && m_ui.ask(QStringLiteral("¿ Elimina el renglón ?"), Buttons::YesNo) == Answer::Yes)
        m_items->removeRow(*row);
}

// "Modificar": the selected row goes into the editor and "Aceptar" writes it back.
void IncomeStatementDesignWindow::modifyItem() {
    const auto row =
        selectedRow(QStringLiteral("Para modificar seleccione unicamente un solo renglón"));
    if (!row) return;
    m_changingRow = *row;
    m_item->setText(m_items->item(m_changingRow, 0)->text());
    m_item->setName(m_items->item(m_changingRow, 1)->text());
    updateItemEditor();
    m_item->lineEdit()->setFocus();
}

void IncomeStatementDesignWindow::clearItemEditor() {
    m_changingRow = -1;
    m_item->setText({});
    m_item->setName({});
    updateItemEditor();
}

// While a row is changed only "Aceptar" is offered, as the editor holds that row.
void IncomeStatementDesignWindow::updateItemEditor() {
    const bool changing = m_changingRow >= 0;
    m_add->setText(changing ? QStringLiteral("Aceptar") : QStringLiteral("Agregar"));
    for (QPushButton* b : {m_find, m_remove, m_modify})
        b->setEnabled(m_mode != Mode::Browsing && !changing);
}

// The toolbar's "Buscar": the concept lookup, in position order.
void IncomeStatementDesignWindow::findConcept() {
    if (m_mode != Mode::Browsing) return;
    const QString code = unlessCancelled(
        [&] { return runLookup(m_design.conceptRows(), m_ui, this, m_texts); }, QString());
    if (code.isEmpty()) return;
    for (int i = 0; i < int(m_concepts.size()); ++i)
        if (QString::number(m_concepts[std::size_t(i)].code) == code) return showConcept(i);
    reload(code.toLongLong()); // added since the list was read
}

// F12: the stored design as a page in the HTML window, which prints and saves it. Only while
// browsing, so that what is printed is what is on screen.
void IncomeStatementDesignWindow::print() {
    if (m_mode != Mode::Browsing) return;
    const auto design = unlessCancelled([&] { return std::optional(printedDesign(m_design)); },
                                        std::optional<std::vector<PrintedConcept>>());
    if (!design) return;
    if (design->empty()) {
        m_ui.message(QStringLiteral("No hay conceptos para imprimir"), Icon::Information);
        return;
    }
    QString error;
    const auto path = writeIncomeStatementPage(
        designPage(*design, m_exerciseName, QDateTime::currentDateTime()), m_dataFolder, error,
        QStringLiteral("Diseño Estado de Resultados.html"));
    if (!path) {
        m_ui.message(QStringLiteral("No se pudo escribir el informe: ") + error, Icon::Error);
        return;
    }
    if (m_showPage) m_showPage(*path);
}

void IncomeStatementDesignWindow::keyPressEvent(QKeyEvent* event) {
    const auto enabled = [this](const char* name) {
        return action(QString::fromLatin1(name))->isEnabled();
    };
    if (event->key() == Qt::Key_F1 && enabled("Buscar")) return findConcept();
    if (event->key() == Qt::Key_F2 && enabled("Nuevo")) return addNew();
    if (event->key() == Qt::Key_F10 && enabled("Guardar")) return save();
    if (event->key() == Qt::Key_F12) return print();
    QDialog::keyPressEvent(event);
}

// Esc, the close button or "Salir" while adding or editing: the typed concept is only thrown
// away when the user says so.
void IncomeStatementDesignWindow::reject() {
    if (m_mode != Mode::Browsing &&
        m_ui.ask(QStringLiteral("Hay cambios sin guardar en el concepto. ¿Desea descartarlos?"),
                 Buttons::YesNo) != Answer::Yes)
        return;
    if (m_mode != Mode::Browsing) return cancel();
    QDialog::reject();
}

} // namespace zorv::ui
