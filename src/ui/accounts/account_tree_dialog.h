// frmBuscarPlanDeCuentas ("Busqueda de Cuentas Contables"): the chart as a tree of two
// levels with pictures, a forward search, and Enter or a double click to hand back the
// chosen account's code. Every account field opens it with F1.
#pragma once

// moc cannot read the standard headers the SQL layer brings in (<concepts>).
#ifndef Q_MOC_RUN
#include "core/accounts/account_tree.h"
#endif
#include "core/common/picker_texts.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zorv {
class ChartOfAccounts;
}

namespace zorv::ui {

class AccountTreeDialog : public QDialog {
    Q_OBJECT
public:
    explicit AccountTreeDialog(const std::vector<AccountNode>& roots, QWidget* parent = nullptr);

    // After the window closed: the chosen account's code, or "" (Esc, or an empty tree).
    const QString& chosenCode() const { return m_chosen; }

    // "Buscar >>": selects and expands the first node after the current position whose
    // text contains the search text (ignoring case), which becomes the current position.
    // No wrap-around: when nothing further matches the selection stays. The tree takes
    // the focus.
    void search();
    // Chooses the selected node and closes.
    void choose();

    QTreeWidget* tree() const { return m_tree; }
    QLineEdit* searchField() const { return m_searchText; }
    QPushButton* searchButton() const { return m_searchButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addNodes(const std::vector<AccountNode>& nodes, QTreeWidgetItem* parent);
    QWidget* buildSearchBox();

    QTreeWidget* m_tree;
    QLineEdit* m_searchText;
    QPushButton* m_searchButton;
    std::vector<QTreeWidgetItem*> m_order; // tree order, for the search
    QStringList m_texts;
    int m_current = 0;
    QString m_chosen;
};

// Shows the account tree of `chart` modally and returns the chosen code, or "". With
// `texts`, the dialog result is cleared as the window opens and holds the choice after it.
QString runAccountLookup(ChartOfAccounts& chart, QWidget* parent, PickerTexts* texts = nullptr);

} // namespace zorv::ui
