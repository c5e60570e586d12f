// One account list of the entry-templates window (the debit or the credit side): a grid of
// "Cuenta" and "Nombre" over its work table in the scratch database (Debe or Haber), whose
// account cell is checked as Enter leaves it and opens the account tree with F1.
#pragma once

// moc cannot read the standard headers the SQL layer brings in (<concepts>).
#ifndef Q_MOC_RUN
#include "core/journal/entry_templates.h"
#endif

#include <QAbstractTableModel>
#include <QTableView>

#include <functional>
#include <vector>

namespace zorv::ui {

enum TemplateListColumn { kTemplateAccountColumn = 0, kTemplateNameColumn };

// The lines of one list as the grid shows them. Only the account cell is editable; a typed
// account replaces the line's name until Enter looks it up again.
class TemplateListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    const std::vector<TemplateListLine>& lines() const { return m_lines; }
    const TemplateListLine& line(int row) const { return m_lines.at(std::size_t(row)); }
    void setLines(std::vector<TemplateListLine> lines);
    // Changes a line from the list's own actions; emits linesEdited().
    void setLine(int row, const TemplateListLine& line);
    void appendBlankLine();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // A line changed or was added: the work table follows.
    void linesEdited();

private:
    std::vector<TemplateListLine> m_lines;
};

class TemplateListView : public QTableView {
    Q_OBJECT
public:
    // `templates` keeps the work table of `side` and checks the accounts; `ui` hears the
    // refusals. Both must outlive the view.
    TemplateListView(EntryTemplates& templates, TemplateSide side, Interaction& ui,
                     QWidget* parent = nullptr);

    TemplateListModel* lines() const { return m_model; }
    // The account tree: the chosen code, or "".
    void setAccountPicker(std::function<QString()> pick) { m_pick = std::move(pick); }

    // Shows what the work table holds now (after the service filled or reset it), with the
    // cursor on the first line's account. A retry question answered Cancel keeps the grid.
    void reload();
    // Moves the cursor to a cell of the grid, which takes the focus when it can.
    void goToCell(int row, int column);
    // Accepts what an open cell holds, as leaving it does (the account is not checked).
    void commitOpenCell();

    // Enter in the account cell of `row`: an account not in the chart (3180) or a grouping
    // account (3192) is refused with a warning and its cell emptied; an accepted one
    // takes its name and the cursor goes to the next line's account, a blank line being
    // added after the last.
    void enterAccount(int row);
    // F1 in the account cell of `row`: the account tree; a chosen code, trimmed, goes into
    // the cell and is entered as with Enter.
    void pickAccount(int row);

    // Ends the open cell's editing because of `key` (Esc drops what was typed), then
    // hands the key to the grid as if no cell had been open.
    void finishEditing(QWidget* editor, int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void storeLines();

    EntryTemplates& m_templates;
    TemplateSide m_side;
    Interaction& m_ui;
    TemplateListModel* m_model;
    std::function<QString()> m_pick;
};

} // namespace zorv::ui
