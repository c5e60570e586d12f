// The entry search window: list, search text, options, "Agrupados" and the keys.
#include "ui/journal/entry_search_dialog.h"

#include "ui/shell/icons.h"
#include "ui/widgets/field_helpers.h"
#include "ui/widgets/retry_outcome.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zorv::ui {

namespace {

// The grid's columns: 1200 and 5650 twips at 15 twips a pixel.
constexpr int kNumberWidth = 80;
constexpr int kDetailWidth = 377;

// Both the main-keyboard Return key and the keypad Enter key count as Enter.
bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// Members are built in declaration order, so m_search exists before any widget. reload() below can
// run inside the constructor because every widget it reads is already created.
EntrySearchDialog::EntrySearchDialog(const ExerciseServices& exercise, Interaction& ui,
                                     QWidget* parent)
    : QDialog(parent)
    , m_search(exercise.onExercise<EntrySearch>(ui))
    , m_ui(ui)
    , m_grid(new QTableWidget(this))
    , m_text(new QLineEdit(this))
    , m_byNumber(new QRadioButton(QStringLiteral("Nro. Asiento"), this))
    , m_byDescription(new QRadioButton(QStringLiteral("&Detalle"), this))
    , m_button(new QPushButton(QStringLiteral("Buscar >>"), this))
    , m_grouping(new QCheckBox(QStringLiteral("Agrupados"), this)) {
    setObjectName(QStringLiteral("frmBuscarAsientos"));
    setWindowTitle(QStringLiteral("Buscar asientos"));
    m_grid->setObjectName(QStringLiteral("grdAsientos"));
    m_grid->setColumnCount(2);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Nro. Asiento"), QStringLiteral("Detalle")});
    m_grid->verticalHeader()->setVisible(false);
    m_grid->setColumnWidth(0, kNumberWidth);
    m_grid->setColumnWidth(1, kDetailWidth);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setTabKeyNavigation(false); // Tab leaves the list for the search text

    auto* heading = new QLabel(QStringLiteral("Busqueda de Asientos"), this);
    heading->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buildSearchBox());
    // The window is as wide as the two columns plus 60 pixels of margin: 80 + 377 + 60 = 517.
    resize(kNumberWidth + kDetailWidth + 60, 440);

    connect(m_button, &QPushButton::clicked, this, &EntrySearchDialog::search);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { choose(); });
    // Ticking or unticking "Agrupados" reloads the list from the database. That replaces m_rows
    // and moves the current row back to the first row.
    connect(m_grouping, &QCheckBox::toggled, this, &EntrySearchDialog::reload);
    // The filter covers five controls but not the "Agrupados" box, so Enter on that box never
    // reaches handleKey.
    for (QWidget* w : {static_cast<QWidget*>(m_grid), static_cast<QWidget*>(m_text),
                       static_cast<QWidget*>(m_byNumber), static_cast<QWidget*>(m_byDescription),
                       static_cast<QWidget*>(m_button)})
        w->installEventFilter(this);
    // The box starts unticked, so the first load lists the ordinary entries.
    reload();
    m_grid->setFocus();
}

QWidget* EntrySearchDialog::buildSearchBox() {
    auto* box = new QGroupBox(this);
    m_text->setObjectName(QStringLiteral("txtCadena"));
    // The search text is capped at 40 characters.
    m_text->setMaxLength(40);
    selectOnEntry(m_text);
    m_byNumber->setObjectName(QStringLiteral("optNroAsiento"));
    m_byDescription->setObjectName(QStringLiteral("optDetalle"));
    m_byNumber->setChecked(true);
    m_button->setObjectName(QStringLiteral("cmdBuscar"));
    m_button->setIcon(icon(QStringLiteral("search")));
    m_button->setAutoDefault(false); // Enter is handled per control (eventFilter)
    m_grouping->setObjectName(QStringLiteral("chkAgrupados"));

    auto* label = new QLabel(QStringLiteral("Cadena de busqueda"), box);
    label->setBuddy(m_text);
    auto* row = new QHBoxLayout;
    row->addWidget(m_text, 1);
    row->addWidget(m_button);
    auto* options = new QHBoxLayout;
    options->addWidget(m_byNumber);
    options->addWidget(m_byDescription);
    options->addStretch();
    options->addWidget(m_grouping);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addLayout(options);
    // The tab order runs from the list to the text, the two options, the button and then the box.
    setTabOrder(m_grid, m_text);
    setTabOrder(m_text, m_byNumber);
    setTabOrder(m_byNumber, m_byDescription);
    setTabOrder(m_byDescription, m_button);
    setTabOrder(m_button, m_grouping);
    return box;
}

// The list with the filter of the "Agrupados" box; the first row becomes current.
void EntrySearchDialog::reload() {
    const EntryKind kind = m_grouping->isChecked() ? EntryKind::Grouping : EntryKind::Ordinary;
    // Cancelled at the retry question, the list is empty.
    if (!completed([&] { m_rows = m_search.entries(kind); })) m_rows.rows.clear();
    // The old items are dropped and the row count is set from the fresh rows, so no stale row is
    // left behind when the new list is shorter.
    m_grid->clearContents();
    m_grid->setRowCount(int(m_rows.rows.size()));
    for (int row = 0; row < int(m_rows.rows.size()); ++row) {
        const LookupRows::Row& entry = m_rows.rows[std::size_t(row)];
        auto* number = new QTableWidgetItem(entry.first);
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(row, 0, number);
        m_grid->setItem(row, 1, new QTableWidgetItem(entry.second));
    }
    // On an empty list no cell is made current.
    if (!m_rows.rows.empty()) m_grid->setCurrentCell(0, 0);
}

void EntrySearchDialog::search() {
    const EntrySearchColumn column =
        m_byNumber->isChecked() ? EntrySearchColumn::Number : EntrySearchColumn::Description;
    // The search starts at the current row in the rows held in m_rows, not in the grid items. A
    // negative result means no entry matched.
    const int found = findEntryRow(m_rows, m_grid->currentRow(), column, m_text->text());
    if (found < 0) {
        m_ui.message(QStringLiteral("Búsqueda No Encontrada"), Icon::Information);
        return;
    }
    // The found row is selected through its number column.
    m_grid->setCurrentCell(found, 0);
    m_grid->setFocus();
}

void EntrySearchDialog::choose() {
    const int row = m_grid->currentRow();
    // A row outside m_rows gives "". For example, currentRow() is -1 on an empty list, so the
    // result is "".
    m_chosen =
        row >= 0 && row < int(m_rows.rows.size()) ? m_rows.rows[std::size_t(row)].key : QString();
    // The dialog is accepted even when the choice is empty.
    accept();
}

void EntrySearchDialog::reject() {
    // Clearing here makes Esc, or closing the window, hand back "" even after an earlier choose().
    m_chosen.clear();
    QDialog::reject();
}

// Enter chooses in the list, searches on an option or the button, and moves on from the
// search text; Home and End go to the list's first and last row.
bool EntrySearchDialog::handleKey(QObject* watched, int key) {
    // The list is checked first. Enter, Home and End are its only keys, and anything else goes on
    // to the list itself.
    if (watched == m_grid) {
        if (isEnter(key)) {
            choose();
            return true;
        }
        // On an empty list, Home and End are not consumed.
        if ((key == Qt::Key_Home || key == Qt::Key_End) && m_grid->rowCount() > 0) {
            m_grid->setCurrentCell(key == Qt::Key_Home ? 0 : m_grid->rowCount() - 1, 0);
            return true;
        }
        return false;
    }
    // On the other filtered controls, only Enter is handled.
    if (!isEnter(key)) return false;
    // Enter in the search text moves the focus to the next control instead of searching. Enter on
    // either option or on the button runs the search.
    if (watched == m_text)
        moveFocusNext(m_text);
    else
        search();
    return true;
}

bool EntrySearchDialog::eventFilter(QObject* watched, QEvent* event) {
    // Events that are not key presses go to the base filter unchanged.
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // A key pressed with Shift, Ctrl or Alt is left to the control. The keypad modifier alone is
    // ignored, so keypad Enter is still handled.
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    return handleKey(watched, key->key());
}

void EntrySearchDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each time the window is shown, it is centred on the available area of its screen.
    if (const QScreen* area = screen()) move(area->availableGeometry().center() - rect().center());
}

QString runEntrySearch(const ExerciseServices& exercise, Interaction& ui, QWidget* parent,
                       PickerTexts* texts) {
    // The result is cleared before the window opens, so the caller sees "" while the dialog is
    // running.
    if (texts) texts->dialogResult.clear();
    EntrySearchDialog dialog(exercise, ui, parent);
    dialog.exec();
    // After the dialog closes, this holds the chosen number, or "" when nothing was chosen.
    if (texts) texts->dialogResult = dialog.chosenNumber();
    return dialog.chosenNumber();
}

} // namespace zorv::ui
