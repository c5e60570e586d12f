// The account tree: built once from the service's rows, searched forward, closed by a
// choice or by Esc.
#include "ui/accounts/account_tree_dialog.h"

#include "core/accounts/chart_of_accounts.h"
#include "ui/accounts/account_pictures.h"
#include "ui/widgets/standard_buttons.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zorv::ui {

namespace {

// The data role under which each tree item keeps its account code; choose reads it back.
constexpr int kCodeRole = Qt::UserRole;

} // namespace

// m_searchText is created in the initializer list so that buildSearchBox can make it the label's
// buddy.
AccountTreeDialog::AccountTreeDialog(const std::vector<AccountNode>& roots, QWidget* parent)
    : QDialog(parent)
    , m_tree(new QTreeWidget(this))
    , m_searchText(new QLineEdit(this))
    , m_searchButton(makeSearchButton(this)) {
    setObjectName(QStringLiteral("frmBuscarPlanDeCuentas"));
    setWindowTitle(QStringLiteral("Busqueda de Cuentas Contables"));
    setModal(true);
    resize(520, 560);

    m_tree->setObjectName(QStringLiteral("tvwPlanDeCuentas"));
    m_tree->setHeaderLabel(QStringLiteral("Plan de Cuentas"));
    m_tree->setIconSize(QSize(32, 32));
    m_tree->setRootIsDecorated(true);
    m_tree->setUniformRowHeights(true);
    // The classic style draws the dotted lines that connect a node with its children.
    if (QStyle* lines = QStyleFactory::create(QStringLiteral("Windows"))) {
        // setStyle does not take ownership, so parenting the style to the tree deletes it together
        // with the tree.
        lines->setParent(m_tree);
        m_tree->setStyle(lines);
    }
    // addNodes fills m_order and m_texts in the same order, so one index names the same node in
    // both.
    addNodes(roots, nullptr);
    m_tree->expandAll();
    // The filter catches Return and Enter on the tree; see eventFilter.
    m_tree->installEventFilter(this);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &AccountTreeDialog::choose);
    // A click moves m_current to the clicked node, so the next search starts from there.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const auto at = std::find(m_order.begin(), m_order.end(), item);
        if (at != m_order.end()) m_current = int(at - m_order.begin());
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addWidget(buildSearchBox());

    // An empty chart leaves no current item; choose then records an empty code.
    if (!m_order.empty()) m_tree->setCurrentItem(m_order.front());
    m_tree->setFocus(Qt::OtherFocusReason);
}

void AccountTreeDialog::addNodes(const std::vector<AccountNode>& nodes, QTreeWidgetItem* parent) {
    for (const AccountNode& node : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, node.text);
        item->setData(0, kCodeRole, node.code);
        item->setIcon(0, node.grouping ? groupingAccountIcon() : postableAccountIcon());
        m_order.push_back(item);
        m_texts << node.text;
        // Children are added right after their parent, which gives the depth-first order that
        // search steps through.
        addNodes(node.children, item);
    }
}

QWidget* AccountTreeDialog::buildSearchBox() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("&Cadena de búsqueda:"), box);
    label->setBuddy(m_searchText);
    m_searchText->setObjectName(QStringLiteral("txtBuscar"));
    m_searchText->setMaxLength(40);
    row->addWidget(label);
    row->addWidget(m_searchText, 1);
    row->addWidget(m_searchButton);
    connect(m_searchButton, &QPushButton::clicked, this, &AccountTreeDialog::search);
    // Return in the search field runs search by clicking the button.
    connect(m_searchText, &QLineEdit::returnPressed, m_searchButton, &QPushButton::click);
    return box;
}

void AccountTreeDialog::search() {
    // findNodeAfter receives the texts, the current index and the query. When it finds a match,
    // that index becomes the new current node.
    const auto found = findNodeAfter(m_texts, m_current, m_searchText->text());
    if (found) {
        m_current = *found;
        QTreeWidgetItem* item = m_order[std::size_t(*found)];
        item->setExpanded(true);
        m_tree->setCurrentItem(item);
        m_tree->scrollToItem(item);
    }
    // Focus returns to the tree even when nothing is found, so Return then chooses the node shown.
    m_tree->setFocus(Qt::OtherFocusReason);
}

void AccountTreeDialog::choose() {
    const QTreeWidgetItem* item = m_tree->currentItem();
    // With no current item the chosen code is empty, but the dialog is still accepted.
    m_chosen = item ? item->data(0, kCodeRole).toString() : QString();
    accept();
}

bool AccountTreeDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            // Returning true consumes the key so the tree does not also handle it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString runAccountLookup(ChartOfAccounts& chart, QWidget* parent, PickerTexts* texts) {
    // When texts is given, it ends holding the same code that the function returns.
    if (texts) texts->dialogResult.clear();
    AccountTreeDialog dialog(chart.tree(), parent);
    dialog.exec();
    if (texts) texts->dialogResult = dialog.chosenCode();
    return dialog.chosenCode();
}

} // namespace zorv::ui
