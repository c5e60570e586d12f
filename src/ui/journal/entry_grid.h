// The entry editor's grid: a table model over the entry's work lines (account, name,
// additional description, debit, credit) that checks a typed cell before accepting it, and
// the delegate the window commits an open cell through, which also draws the button of the
// account cell.
#pragma once

#include "core/journal/work_lines.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>
#include <vector>

namespace zorv::ui {

enum EntryColumn {
    kAccountColumn = 0,
    kNameColumn,
    kDescriptionColumn,
    kDebitColumn,
    kCreditColumn
};

class EntryGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Checks a typed cell before it is accepted: the value to store, or nothing to refuse
    // the edit (the checker has told the user why; the line stays as it was and
    // editRefused() follows).
    using CellCheck = std::function<std::optional<QString>(int row, int column, const QString&)>;

    explicit EntryGridModel(QObject* parent = nullptr);

    void setCellCheck(CellCheck check) { m_check = std::move(check); }
    void setEditable(bool editable);

    const std::vector<WorkLine>& lines() const { return m_lines; }
    const WorkLine& line(int row) const { return m_lines.at(std::size_t(row)); }
    void setLines(std::vector<WorkLine> lines);
    // Changes a line from the window's own actions (no check); emits linesEdited().
    void setLine(int row, const WorkLine& line);
    void appendBlankLine();
    void removeLine(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The text of a cell, as stored.
    QString cell(int row, int column) const;
    // Whether the last edit the user typed was refused by the check.
    bool lastEditRefused() const { return m_lastRefused; }

signals:
    // A line changed, was added or removed: the work table and the totals follow.
    void linesEdited();
    // The check refused `typed` in the cell (`row`, `column`); the line is unchanged.
    void editRefused(int row, int column, const QString& typed);

private:
    std::vector<WorkLine> m_lines;
    CellCheck m_check;
    bool m_editable = true;
    bool m_lastRefused = false;
};

// Also draws the small button of the current account cell, which a click acts on as F1.
class EntryGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Accepts what the open `editor` holds and closes it, as Enter does.
    void commitAndClose(QWidget* editor);

    // Where the button sits in an account cell: a square at its right end.
    static QRect buttonRect(const QRect& cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    // The button of the account cell `index` was clicked.
    void buttonClicked(const QModelIndex& index);

private:
    bool showsButton(const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

// The amount as the grid keeps it after typing: rounded to two decimals, "1521,28"; "" for
// blank text; nothing when the text does not read as an amount ("12,34567", "12a").
std::optional<QString> roundedCellText(const QString& text);

bool isAmountColumn(int column);

} // namespace zorv::ui
