// The work lines as a table model, with the check of typed cells; the delegate that commits
// an open cell and draws the account cell's button.
#include "ui/journal/entry_grid.h"

#include "core/common/formats.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace zorv::ui {

namespace {

// Maps a column to the WorkLine member it holds, in the order of EntryColumn; any other column
// gives nullptr, which cell() turns into an empty string.
QString* field(WorkLine& line, int column) {
    switch (column) {
    case kAccountColumn:
        return &line.account;
    case kNameColumn:
        return &line.name;
    case kDescriptionColumn:
        return &line.description;
    case kDebitColumn:
        return &line.debit;
    case kCreditColumn:
        return &line.credit;
    default:
        return nullptr;
    }
}

} // namespace

bool isAmountColumn(int column) {
    return column == kDebitColumn || column == kCreditColumn;
}

// Blank or whitespace-only text gives an empty string rather than nothing, so clearing an amount
// is accepted. Any other text must read through cellAmount; it is then rounded and written with
// two decimals, a comma and no thousands sign, so "1.521,28" is kept as "1521,28".
std::optional<QString> roundedCellText(const QString& text) {
    if (text.trimmed().isEmpty()) return QString();
    const auto amount = cellAmount(text);
    if (!amount) return std::nullopt;
    return formatNumber(roundAmount(*amount), 2, QStringLiteral(","), QString());
}

EntryGridModel::EntryGridModel(QObject* parent)
    : QAbstractTableModel(parent) {}

// flags() reads m_editable, so every cell of every row is reported changed for views to pick up
// the new flags. With no lines there is no valid index to report.
void EntryGridModel::setEditable(bool editable) {
    m_editable = editable;
    if (!m_lines.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 4));
}

// Replacing the whole vector is a model reset; unlike setLine, appendBlankLine and removeLine, it
// does not emit linesEdited().
void EntryGridModel::setLines(std::vector<WorkLine> lines) {
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

// at() throws on a row out of range. The whole row is reported changed, since any of the five
// fields may differ from the stored line.
void EntryGridModel::setLine(int row, const WorkLine& line) {
    m_lines.at(std::size_t(row)) = line;
    emit dataChanged(index(row, 0), index(row, 4));
    emit linesEdited();
}

// Inserts a value-initialised WorkLine at the end, between beginInsertRows and endInsertRows so
// attached views add the row.
void EntryGridModel::appendBlankLine() {
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_lines.push_back({});
    endInsertRows();
    emit linesEdited();
}

// No range check here; deleteLine only removes while at least two rows remain, so the grid keeps
// one line.
void EntryGridModel::removeLine(int row) {
    beginRemoveRows({}, row, row);
    m_lines.erase(m_lines.begin() + row);
    endRemoveRows();
    emit linesEdited();
}

// A flat table: no index has child rows.
int EntryGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_lines.size());
}

int EntryGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 5;
}

// Works on a copy because field() needs a non-const WorkLine.
QString EntryGridModel::cell(int row, int column) const {
    WorkLine copy = line(row);
    const QString* text = field(copy, column);
    return text ? *text : QString();
}

// The edit role gives the stored text, so an open cell shows exactly what was kept. For display,
// an amount cell that reads as an amount is shown through formatAmount; otherwise, such as a blank
// cell, the text shows as stored.
QVariant EntryGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const QString text = cell(index.row(), index.column());
    if (role == Qt::EditRole) return text;
    if (role == Qt::DisplayRole) {
        const auto amount = isAmountColumn(index.column()) ? cellAmount(text) : std::nullopt;
        return amount ? formatAmount(*amount) : text;
    }
    if (role == Qt::TextAlignmentRole && isAmountColumn(index.column()))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant EntryGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const QString captions[] = {
        QStringLiteral("Cuenta Nro."), QStringLiteral("Cuenta Nombre"),
        QStringLiteral("Descripcion adicional"), QStringLiteral("DEBE"), QStringLiteral("HABER")};
    // The captions follow EntryColumn, so the section number indexes them directly.
    return section >= 0 && section < 5 ? captions[section] : QVariant();
}

Qt::ItemFlags EntryGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // The name column is never editable; the others are editable only while m_editable is set.
    if (m_editable && index.column() != kNameColumn) flags |= Qt::ItemIsEditable;
    return flags;
}

// The typed text passes through m_check when one is set, and the value it returns is stored, for
// example a description cut to 50 characters. m_lastRefused is set on every edit-role call, so
// commitOpenEditor can read the result right after commitData. A refused edit leaves the line as
// it was and emits editRefused.
bool EntryGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    const int row = index.row(), column = index.column();
    const QString typed = value.toString();
    const std::optional<QString> accepted = m_check ? m_check(row, column, typed) : typed;
    m_lastRefused = !accepted;
    if (!accepted) {
        emit editRefused(row, column, typed);
        return false;
    }
    WorkLine line = m_lines.at(std::size_t(row));
    *field(line, column) = *accepted;
    // Going through setLine emits dataChanged and linesEdited, so the totals follow an accepted
    // cell.
    setLine(row, line);
    return true;
}

void EntryGridDelegate::commitAndClose(QWidget* editor) {
    // commitData comes first, so setData runs while the editor still holds the text; NoHint then
    // closes the editor without moving to another cell.
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QRect EntryGridDelegate::buttonRect(const QRect& cell) {
    // right() is inclusive, hence the +1: a cell spanning x 100 to 199 with height 20 gives a
    // square from 180 to 199.
    const int side = cell.height();
    return {cell.right() - side + 1, cell.top(), side, side};
}

// Only the current cell of the account column, while it can be edited.
bool EntryGridDelegate::showsButton(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    // Without a view in option.widget there is no current index to compare, so no button is shown.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    return index.column() == kAccountColumn && view && view->currentIndex() == index &&
           index.flags().testFlag(Qt::ItemIsEditable);
}

void EntryGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    // The base paint runs first, so the button is drawn over the cell's text.
    QStyledItemDelegate::paint(painter, option, index);
    if (!showsButton(option, index)) return;
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
}

bool EntryGridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Only a release inside the button counts; returning true keeps the base delegate from
    // handling that click. Every other event goes to the base delegate.
    if (event->type() == QEvent::MouseButtonRelease && showsButton(option, index) &&
        buttonRect(option.rect).contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        emit buttonClicked(index);
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace zorv::ui
