// The income statement design window: the toolbar's states, the concept fields and the
// items grid; every read and write goes through IncomeStatementDesign.
#include "ui/income_statement/income_statement_design_window.h"

#include "core/exercise/exercise_context.h"
#include "core/journal/chart_lookup.h"
#include "ui/journal/entry_grid_pickers.h"
#include "ui/widgets/code_field.h"
#include "ui/widgets/retry_outcome.h"

#include <QComboBox>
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

IncomeStatementDesignWindow::IncomeStatementDesignWindow(ExerciseContext& context, Interaction& ui,
                                                         QWidget* parent)
    : QDialog(parent)
    , m_services(ExerciseServices::openIn(context))
    , m_ui(ui)
    , m_texts(&context.pickerTexts())
    , m_design(m_services.onExercise<IncomeStatementDesign>(ui))
    , m_caption(QStringLiteral("Definición de Estado de Resultados"))
    , m_description(new QLineEdit(this))
    , m_position(new QLineEdit(this))
    , m_operation(new QComboBox(this))
    , m_items(new QTableWidget(0, 3, this))
    , m_item(new CodeField(this, 8))
    , m_add(new QPushButton(QStringLiteral("Agregar"), this))
    , m_remove(new QPushButton(QStringLiteral("Borrar"), this)) {
    setObjectName(QStringLiteral("frmEstadoResultados"));
    auto* toolbar = new QToolBar(this);
    for (const char* name : kActions)
        m_actions.push_back(toolbar->addAction(QString::fromLatin1(name)));
    connect(action(QStringLiteral("Nuevo")), &QAction::triggered, this,
            &IncomeStatementDesignWindow::addNew);
    connect(action(QStringLiteral("Editar")), &QAction::triggered, this,
            &IncomeStatementDesignWindow::edit);
    connect(action(QStringLiteral("Guardar")), &QAction::triggered, this,
            &IncomeStatementDesignWindow::save);
    connect(action(QStringLiteral("Eliminar")), &QAction::triggered, this,
            &IncomeStatementDesignWindow::removeCurrent);
    connect(action(QStringLiteral("Cancelar")), &QAction::triggered, this,
            &IncomeStatementDesignWindow::cancel);
    connect(action(QStringLiteral("Salir")), &QAction::triggered, this, &QDialog::close);
    connect(action(QStringLiteral("Top")), &QAction::triggered, this, [this] { showConcept(0); });
    connect(action(QStringLiteral("Prev")), &QAction::triggered, this,
            [this] { showConcept(std::max(0, m_index - 1)); });
    connect(action(QStringLiteral("Next")), &QAction::triggered, this,
            [this] { showConcept(std::min(int(m_concepts.size()) - 1, m_index + 1)); });
    connect(action(QStringLiteral("Last")), &QAction::triggered, this,
            [this] { showConcept(int(m_concepts.size()) - 1); });
    m_description->setMaxLength(100);
    m_position->setMaxLength(3);
    m_position->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    m_operation->addItems({QStringLiteral("SUMA"), QStringLiteral("RESTA")});
    m_items->setHorizontalHeaderLabels({QStringLiteral("Cuenta"),
                                        QStringLiteral("Nombre de la Cuenta"),
                                        QStringLiteral("Operación (+/-)")});
    m_items->horizontalHeader()->setStretchLastSection(true);
    m_items->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_items->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_item->setLookup([this] { return pickAccountCode(m_services, m_ui, this, m_texts); });
    m_item->setEnterCheck([this] { return checkItem(); });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Descripción del Concepto:"), m_description);
    form->addRow(QStringLiteral("Orden / Posición dentro del Informe:"), m_position);
    form->addRow(QStringLiteral("Operación:"), m_operation);
    auto* editor = new QHBoxLayout;
    editor->addWidget(new QLabel(QStringLiteral("Cuenta / Sub Cuenta"), this));
    editor->addWidget(m_item);
    editor->addWidget(m_add);
    editor->addWidget(m_remove);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar);
    layout->addLayout(form);
    layout->addWidget(m_items);
    layout->addLayout(editor);
    layout->addWidget(new QLabel(
        QStringLiteral("[ F1 Buscar ]   [ F2 Nuevo ]   [ F10 Guardar ]   [ F12 Imprimir ]"), this));
    connect(m_add, &QPushButton::clicked, this, &IncomeStatementDesignWindow::addItem);
    connect(m_remove, &QPushButton::clicked, this, &IncomeStatementDesignWindow::removeItem);
    reload(0);
}

QAction* IncomeStatementDesignWindow::action(const QString& name) const {
    for (QAction* a : m_actions)
        if (a->text() == name) return a;
    return nullptr;
}

const Concept* IncomeStatementDesignWindow::current() const {
    return m_index >= 0 && m_index < int(m_concepts.size()) ? &m_concepts[std::size_t(m_index)]
                                                            : nullptr;
}

// Rereads the concepts and shows `showCode` (the first one when 0 or gone).
void IncomeStatementDesignWindow::reload(qint64 showCode) {
    m_concepts = unlessCancelled([&] { return m_design.concepts(); }, std::vector<Concept>());
    int index = m_concepts.empty() ? -1 : 0;
    for (int i = 0; i < int(m_concepts.size()); ++i)
        if (m_concepts[std::size_t(i)].code == showCode) index = i;
    setMode(Mode::Browsing);
    showConcept(index);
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
    setMode(m_mode);
}

// An item's name: the account's for level 1, the concept's above.
QString IncomeStatementDesignWindow::nameOf(const QString& item) const {
    if (m_level > 1) {
        for (const Concept& c : m_concepts)
            if (QString::number(c.code) == item.trimmed()) return c.name;
        return {};
    }
    return unlessCancelled(
        [&] { return m_services.onExercise<ChartLookup>(m_ui).accountName(item); }, QString());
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
    for (QWidget* w : std::initializer_list<QWidget*>{m_description, m_position, m_operation,
                                                      m_item, m_add, m_remove})
        w->setEnabled(editing);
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
    if (m_design.remove(c->code).saved()) {
        reload(0);
        showConcept(int(m_concepts.size()) - 1);
    }
}

void IncomeStatementDesignWindow::cancel() {
    setMode(Mode::Browsing);
    showConcept(int(m_concepts.size()) - 1);
}

bool IncomeStatementDesignWindow::checkItem() {
    const QString code = m_item->text().trimmed();
    if (code.isEmpty()) return true;
    if (m_level <= 1 && nameOf(code).isEmpty() &&
        !unlessCancelled([&] { return m_services.onExercise<ChartLookup>(m_ui).account(code); },
                         std::optional<AccountInfo>())) {
        m_ui.message(QStringLiteral("Cuenta Contable inexistente"), Icon::Information);
        m_item->setName({});
        return false;
    }
    m_item->setName(nameOf(code));
    return true;
}

void IncomeStatementDesignWindow::addItem() {
    if (m_item->text().trimmed().isEmpty() || !checkItem()) return;
    appendRow(m_item->text().trimmed());
    m_item->setText({});
    m_item->setName({});
    m_item->lineEdit()->setFocus();
}

void IncomeStatementDesignWindow::removeItem() {
    const auto rows = m_items->selectionModel()->selectedRows();
    if (rows.size() != 1) {
        m_ui.message(QStringLiteral("Para borrar seleccione unicamente un solo movimiento"),
                     Icon::Information);
        return;
    }
    if (m_ui.ask(QStringLiteral("¿ Elimina el renglón ?"), Buttons::YesNo) == Answer::Yes)
        m_items->removeRow(rows.front().row());
}

void IncomeStatementDesignWindow::keyPressEvent(QKeyEvent* event) {
    const auto enabled = [this](const char* name) {
        return action(QString::fromLatin1(name))->isEnabled();
    };
    if (event->key() == Qt::Key_F2 && enabled("Nuevo")) return addNew();
    if (event->key() == Qt::Key_F10 && enabled("Guardar")) return save();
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
