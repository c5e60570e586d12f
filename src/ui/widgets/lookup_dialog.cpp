// The generic lookup: grid, search and choice.
#include "ui/widgets/lookup_dialog.h"

#include "ui/widgets/field_helpers.h"
#include "ui/widgets/standard_buttons.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zorv::ui {

namespace {

// The grid's columns: 1200 and 5650 twips at 15 twips a pixel.
constexpr int kFirstColumnWidth = 80;
constexpr int kSecondColumnWidth = 377;

} // namespace

// The radio buttons take the two column headers as their labels, and they choose which column
// search() looks in.
LookupDialog::LookupDialog(LookupRows rows, Interaction& ui, QWidget* parent)
    : QDialog(parent)
    , m_rows(std::move(rows))
    , m_ui(ui)
    , m_grid(new QTableWidget(this))
    , m_searchText(new QLineEdit(this))
    , m_firstOption(new QRadioButton(m_rows.firstHeader, this))
    , m_secondOption(new QRadioButton(m_rows.secondHeader, this))
    , m_searchButton(makeSearchButton(this)) {
    setObjectName(QStringLiteral("frmBuscar"));
    setWindowTitle(QStringLiteral("Buscar"));
    fillGrid();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buildSearchBox());
    // With the fixed column widths this is 80 + 377 + 60 = 517 pixels wide by 420 high.
    resize(kFirstColumnWidth + kSecondColumnWidth + 60, 420);

    connect(m_searchButton, &QPushButton::clicked, this, &LookupDialog::search);
    // A double click chooses whichever row is current in the grid, the same way Enter does.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { choose(); });
    // The filter on the grid handles Home and End, see eventFilter.
    m_grid->installEventFilter(this);
    m_grid->setFocus();
}

void LookupDialog::fillGrid() {
    m_grid->setObjectName(QStringLiteral("grdBuscar"));
    m_grid->setColumnCount(2);
    m_grid->setRowCount(int(m_rows.rows.size()));
    m_grid->setHorizontalHeaderLabels({m_rows.firstHeader, m_rows.secondHeader});
    m_grid->verticalHeader()->setVisible(false);
    // Rows are six pixels taller than the font.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->setColumnWidth(0, kFirstColumnWidth);
    m_grid->setColumnWidth(1, kSecondColumnWidth);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    for (int row = 0; row < int(m_rows.rows.size()); ++row) {
        const LookupRows::Row& values = m_rows.rows[std::size_t(row)];
        m_grid->setItem(row, 0, new QTableWidgetItem(values.first));
        m_grid->setItem(row, 1, new QTableWidgetItem(values.second));
    }
    // Starting on the first row lets Enter choose it at once; an empty list leaves the current row
    // at -1.
    if (!m_rows.rows.empty()) m_grid->setCurrentCell(0, 0);
}

QWidget* LookupDialog::buildSearchBox() {
    auto* box = new QGroupBox(this);
    m_searchText->setObjectName(QStringLiteral("txtCadena"));
    m_searchText->setMaxLength(40);
    m_firstOption->setObjectName(QStringLiteral("optColumna1"));
    m_secondOption->setObjectName(QStringLiteral("optColumna2"));
    m_firstOption->setChecked(true);
    selectOnEntry(m_searchText);

    auto* label = new QLabel(QStringLiteral("Cadena de busqueda"), box);
    label->setBuddy(m_searchText);
    auto* row = new QHBoxLayout;
    row->addWidget(m_searchText, 1);
    row->addWidget(m_searchButton);
    auto* options = new QHBoxLayout;
    options->addWidget(m_firstOption);
    options->addWidget(m_secondOption);
    options->addStretch();
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addLayout(options);
    return box;
}

void LookupDialog::search() {
    const LookupColumn column =
        m_firstOption->isChecked() ? LookupColumn::First : LookupColumn::Second;
    // The search begins from the current row in the column that is checked; a negative result
    // means nothing matched, and the current row stays where it was.
    const int found = searchLookupRows(m_rows, m_grid->currentRow(), column, m_searchText->text());
    if (found < 0) {
        m_ui.message(QStringLiteral("Búsqueda no encontrada"), Icon::Information);
        return;
    }
    // The match becomes current in column 0 and the focus goes back to the grid, so Enter then
    // chooses it.
    m_grid->setCurrentCell(found, 0);
    m_grid->setFocus();
}

void LookupDialog::choose() {
    const int row = m_grid->currentRow();
    // A current row of -1 (empty list) or one out of range yields an empty key, and the dialog is
    // still accepted, so the caller gets "" as it would for no choice.
    m_chosen =
        row >= 0 && row < int(m_rows.rows.size()) ? m_rows.rows[std::size_t(row)].key : QString();
    accept();
}

void LookupDialog::reject() {
    m_chosen.clear();
    QDialog::reject();
}

// Return and Enter that reach the dialog choose the current row instead of going to QDialog's
// default-button handling.
void LookupDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        choose();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool LookupDialog::eventFilter(QObject* watched, QEvent* event) {
    // The row-count guard keeps End from setting row -1 on an empty grid; other keys go on to the
    // base filter.
    if (watched == m_grid && event->type() == QEvent::KeyPress && m_grid->rowCount() > 0) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Home || key == Qt::Key_End) {
            // For example, with 25 rows Home selects row 0 and End selects row 24, both in column
            // 0; the key is consumed.
            m_grid->setCurrentCell(key == Qt::Key_Home ? 0 : m_grid->rowCount() - 1, 0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString runLookup(LookupRows rows, Interaction& ui, QWidget* parent, PickerTexts* texts) {
    // Both fields are cleared before the dialog opens, so a cancelled lookup leaves dialogResult
    // empty.
    if (texts) {
        texts->dialogResult.clear();
        texts->lookupKeyColumn.clear();
    }
    LookupDialog lookup(std::move(rows), ui, parent);
    lookup.exec();
    // dialogResult receives the same key that is returned, which is "" when nothing was chosen.
    if (texts) texts->dialogResult = lookup.chosenKey();
    return lookup.chosenKey();
}

} // namespace zorv::ui
