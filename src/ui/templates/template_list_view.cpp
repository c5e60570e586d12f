// An account list of the templates window: its lines, the account cell's editor and keys.
#include "ui/templates/template_list_view.h"

#include "ui/shell/icons.h"
#include "ui/widgets/retry_outcome.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace zorv::ui {

namespace {

// Caps the typed length in the editor, the stored account in setData and pickAccount, and sizes
// the account column (ten '0' widths plus 24).
constexpr int kAccountSize = 8; // PlanCuentas.Numero, Debe.Cuenta and Haber.Cuenta

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Keys that end a cell's editing and then act on the list or the window.
bool endsEditing(const QKeyEvent* key) {
    // Any modifier other than the keypad one leaves the key to the editor, so Ctrl+F6 or
    // Shift+Enter is not an ending key, while keypad Enter still is.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    const int k = key->key();
    return isEnter(k) || k == Qt::Key_F1 || k == Qt::Key_Escape || k == Qt::Key_F6 ||
           k == Qt::Key_F7;
}

// The account cell's editor: at most 8 characters and a search button at its right end.
class AccountCellDelegate : public QStyledItemDelegate {
public:
    explicit AccountCellDelegate(TemplateListView* view)
        : QStyledItemDelegate(view)
        , m_view(view) {}

    // The search button hands F1 to finishEditing, so a click acts like F1 in the open cell: the
    // text is committed, the editor closed and the view then opens the account tree.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* edit = new QLineEdit(parent);
        edit->setMaxLength(kAccountSize);
        edit->setFrame(false);
        QAction* search =
            edit->addAction(icon(QStringLiteral("search")), QLineEdit::TrailingPosition);
        search->setToolTip(QStringLiteral("Buscar (F1)"));
        TemplateListView* view = m_view;
        QObject::connect(search, &QAction::triggered, edit,
                         [view, edit] { view->finishEditing(edit, Qt::Key_F1); });
        return edit;
    }

protected:
    // Ending keys are consumed here so the line edit never acts on them; finishEditing replays
    // them on the view once the editor is closed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (endsEditing(key)) {
                m_view->finishEditing(static_cast<QWidget*>(watched), key->key());
                return true;
            }
        }
        // Every other key and event keeps the base delegate's handling.
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    TemplateListView* m_view;
};

} // namespace

// ---- lines

void TemplateListModel::setLines(std::vector<TemplateListLine> lines) {
    // A reset emits no linesEdited, so reload shows the work table without writing it back; the
    // view loses its current cell, which reload sets again.
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

void TemplateListModel::setLine(int row, const TemplateListLine& line) {
    // at() throws std::out_of_range for a row outside the list instead of writing past it.
    m_lines.at(std::size_t(row)) = line;
    // Both columns change because a new account always comes with its own name, or none.
    emit dataChanged(index(row, kTemplateAccountColumn), index(row, kTemplateNameColumn));
    // Every setLine reaches storeLines, so a refused account that is blanked is also blanked in
    // the work table.
    emit linesEdited();
}

void TemplateListModel::appendBlankLine() {
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_lines.push_back({});
    endInsertRows();
    // The added blank line is stored like any other edit.
    emit linesEdited();
}

int TemplateListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no index has children.
    return parent.isValid() ? 0 : int(m_lines.size());
}

int TemplateListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant TemplateListModel::data(const QModelIndex& index, int role) const {
    // Display and edit give the same text, so the editor opens holding the stored account.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const TemplateListLine& l = line(index.row());
    return index.column() == kTemplateAccountColumn ? l.account : l.name;
}

QVariant TemplateListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section == kTemplateAccountColumn) return QStringLiteral("Cuenta");
    if (section == kTemplateNameColumn) return QStringLiteral("Nombre");
    return {};
}

Qt::ItemFlags TemplateListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == kTemplateAccountColumn) flags |= Qt::ItemIsEditable;
    return flags;
}

bool TemplateListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.column() != kTemplateAccountColumn)
        return false;
    TemplateListLine l = line(index.row());
    // Longer input is cut to 8 characters: "1234567890" is kept as "12345678".
    const QString account = value.toString().left(kAccountSize);
    // Committing an unchanged account keeps its name and stores nothing.
    if (account == l.account) return true;
    // A changed account loses its name until Enter looks it up again; setLine stores the line.
    setLine(index.row(), {account, {}});
    return true;
}

// ---- the grid

TemplateListView::TemplateListView(EntryTemplates& templates, TemplateSide side, Interaction& ui,
                                   QWidget* parent)
    : QTableView(parent)
    , m_templates(templates)
    , m_side(side)
    , m_ui(ui)
    , m_model(new TemplateListModel(this)) {
    setModel(m_model);
    setItemDelegateForColumn(kTemplateAccountColumn, new AccountCellDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing over the account cell open its editor with that key.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    // Tab leaves the grid instead of moving between cells.
    setTabKeyNavigation(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(kTemplateNameColumn, QHeaderView::Stretch);
    setColumnWidth(kTemplateAccountColumn,
                   fontMetrics().horizontalAdvance(QString(kAccountSize + 2, u'0')) + 24);
    // Each line change writes the whole list of this side back to the work table.
    connect(m_model, &TemplateListModel::linesEdited, this, &TemplateListView::storeLines);
}

void TemplateListView::reload() {
    // Cancelled at the retry question, the old lines stay and the cursor is not moved.
    if (!completed([this] { m_model->setLines(m_templates.list(m_side)); })) return;
    // On an empty list index(0, 0) is invalid, leaving no current cell.
    setCurrentIndex(m_model->index(0, kTemplateAccountColumn));
}

void TemplateListView::storeLines() {
    // Cancelled, the work table keeps its last lines; the grid keeps what the user typed.
    completed([this] { m_templates.setList(m_side, m_model->lines()); });
}

void TemplateListView::goToCell(int row, int column) {
    const QModelIndex cell = m_model->index(row, column);
    setCurrentIndex(cell);
    scrollTo(cell);
    // A disabled grid takes the cursor but not the focus.
    if (isEnabled()) setFocus(Qt::OtherFocusReason);
}

void TemplateListView::commitOpenCell() {
    if (state() != QAbstractItemView::EditingState) return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        // Goes through setData, so the account is cut to 8 and its name cleared, but it is not
        // checked.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TemplateListView::finishEditing(QWidget* editor, int key) {
    // Esc only closes the editor, dropping what was typed.
    if (key != Qt::Key_Escape) commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    // The press reaches keyPressEvent with the editor closed: Enter then runs enterAccount on the
    // committed text, F1 pickAccount, while Esc, F6 and F7 are ignored there for the window.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &press);
}

void TemplateListView::enterAccount(int row) {
    const QString account = m_model->line(row).account;
    TemplateCodeCheck check;
    // Cancelled at the retry question: the line stays as typed, unchecked, and the cursor stays
    // put.
    if (!completed([&] { check = m_templates.checkAccount(account); })) return;
    if (!check.accepted()) {
        m_ui.message(check.refusal, Icon::Warning);
        // Refused: the line is blanked and stored, and the cursor returns to the same cell.
        m_model->setLine(row, {});
        return goToCell(row, kTemplateAccountColumn);
    }
    m_model->setLine(row, {account, check.name});
    // Only Enter on the last line adds a line, so row + 1 always exists for the cursor.
    if (row == m_model->rowCount() - 1) m_model->appendBlankLine();
    goToCell(row + 1, kTemplateAccountColumn);
}

void TemplateListView::pickAccount(int row) {
    // With no picker set the code is empty and F1 only puts the cursor back on the cell.
    const QString code = m_pick ? m_pick().trimmed() : QString();
    goToCell(row, kTemplateAccountColumn);
    if (code.isEmpty()) return;
    // The chosen code is cut to 8 and stored without a name, then checked as Enter checks it; a
    // refusal empties it again.
    m_model->setLine(row, {code.left(kAccountSize), {}});
    enterAccount(row);
}

// Enter and F1 act on the account cell (the name cell ignores them); Esc, F6 and F7 are
// the window's.
void TemplateListView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // The keypad modifier is ignored so keypad Enter counts as Enter.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (key == Qt::Key_Escape || key == Qt::Key_F6 || key == Qt::Key_F7))
        return event->ignore();
    // Modified keys and all other keys keep the table's navigation and edit triggers.
    if (!plain || (!isEnter(key) && key != Qt::Key_F1)) return QTableView::keyPressEvent(event);
    const QModelIndex cell = currentIndex();
    if (cell.isValid() && cell.column() == kTemplateAccountColumn) {
        if (isEnter(key))
            enterAccount(cell.row());
        else
            pickAccount(cell.row());
    }
    // Accepted even in the name cell, so Enter and F1 there do nothing and never reach the window.
    event->accept();
}

} // namespace zorv::ui
