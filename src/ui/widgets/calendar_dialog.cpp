// The calendar: the month grid, the year and month controls, and choosing a day.
#include "ui/widgets/calendar_dialog.h"

#include "core/common/field_rules.h"
#include "ui/widgets/date_field.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zorv::ui {

namespace {

// 6 rows of 7 days give the 42 cells that calendarCells returns; a month can span six weeks.
constexpr int kRows = 6;
constexpr int kColumns = 7;

// Only the first character is raised: "enero" becomes "Enero".
QString capitalised(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

// Sunday first, in the desktop's language.
QStringList weekdayHeaders() {
    QStringList headers;
    const QLocale locale;
    // QLocale numbers days Monday = 1 to Sunday = 7, so 7, 1..6 puts Sunday in the first column;
    // left(3) keeps three letters.
    for (int day : {7, 1, 2, 3, 4, 5, 6})
        headers << capitalised(locale.standaloneDayName(day, QLocale::ShortFormat)).left(3);
    return headers;
}

QPushButton* yearButton(const QString& text, const QString& name, const QString& tooltip,
                        QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(tooltip);
    // Without auto default, Enter in the dialog does not press a year button.
    button->setAutoDefault(false);
    button->setFixedWidth(32);
    return button;
}

} // namespace

CalendarDialog::CalendarDialog(QWidget* parent, QDate today)
    : QDialog(parent)
    , m_year(new QLineEdit(this))
    , m_month(new QComboBox(this))
    , m_previous(yearButton(QStringLiteral("<"), QStringLiteral("cmdAnterior"),
                            QStringLiteral("Año anterior"), this))
    , m_next(yearButton(QStringLiteral(">"), QStringLiteral("cmdSiguiente"),
                        QStringLiteral("Año siguiente"), this))
    , m_grid(new QTableWidget(kRows, kColumns, this))
    , m_selected(today) {
    setObjectName(QStringLiteral("frmCalendario"));
    setWindowTitle(QStringLiteral("Calendario"));

    m_year->setObjectName(QStringLiteral("txtAnio"));
    // The field takes up to 5 digits; showMonth clamps the year once it is applied.
    m_year->setValidator(new QIntValidator(0, 99999, m_year));
    m_year->setMaxLength(5);
    m_year->setFixedWidth(64);
    m_year->setAlignment(Qt::AlignCenter);
    m_month->setObjectName(QStringLiteral("cboMes"));
    for (int month = 1; month <= 12; ++month)
        m_month->addItem(capitalised(QLocale().standaloneMonthName(month, QLocale::LongFormat)));

    m_grid->setObjectName(QStringLiteral("grdDias"));
    m_grid->setHorizontalHeaderLabels(weekdayHeaders());
    m_grid->verticalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setDefaultSectionSize(40);
    m_grid->horizontalHeader()->setHighlightSections(false); // the weekday is not chosen
    m_grid->verticalHeader()->setDefaultSectionSize(28);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setShowGrid(false);
    m_grid->setStyleSheet(QStringLiteral(
        "QTableWidget::item:selected { border: 2px solid #2f5fb3; border-radius: 3px;"
        " background: #dce7fb; color: black; }"));
    // Sized to show all 42 cells with no scroll bars: 7 × 40 wide and 6 × 28 plus the header tall,
    // plus both frames.
    m_grid->setFixedSize(kColumns * 40 + 2 * m_grid->frameWidth(),
                         kRows * 28 + m_grid->horizontalHeader()->sizeHint().height() +
                             2 * m_grid->frameWidth());
    // Catches Enter on the grid before the table uses it.
    m_grid->installEventFilter(this);

    auto* top = new QHBoxLayout;
    top->addWidget(m_month, 1);
    top->addSpacing(8);
    top->addWidget(m_previous);
    top->addWidget(m_year);
    top->addWidget(m_next);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_year->setText(QString::number(clampCalendarYear(today.year())));
    m_month->setCurrentIndex(today.month() - 1);
    // Drawn before selectDay, which looks for today's day among the drawn month's cells.
    drawMonth();
    selectDay(today.day());

    // activated comes only from the user, not from setCurrentIndex in showMonth, so showing a
    // month does not call itself again.
    connect(m_month, &QComboBox::activated, this,
            [this](int index) { showMonth(m_year->text().toInt(), index + 1); });
    // An empty field reads as 0, which showMonth clamps into the allowed years.
    connect(m_year, &QLineEdit::editingFinished, this,
            [this] { showMonth(m_year->text().toInt(), m_month->currentIndex() + 1); });
    connect(m_previous, &QPushButton::clicked, this, [this] { stepYear(-1); });
    connect(m_next, &QPushButton::clicked, this, [this] { stepYear(1); });
    // Moving the cursor changes only the day of m_selected; a blank cell leaves it as it was.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        const QTableWidgetItem* cell = m_grid->item(row, column);
        if (cell && !cell->text().isEmpty())
            m_selected.setDate(m_selected.year(), m_selected.month(), cell->text().toInt());
    });
    // Only a cell holding a day chooses; a blank one does nothing.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        const QTableWidgetItem* cell = m_grid->item(row, column);
        if (cell && !cell->text().isEmpty()) chooseSelected();
    });

    // Centred on the primary screen's free area once its size is known; with no screen, it is left
    // where Qt puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
    m_grid->setFocus();
}

QString CalendarDialog::result() const {
    // Empty unless a day was chosen, so closing with Esc gives "" even though m_selected holds a
    // date.
    return m_picked ? fieldTextOf(m_selected) : QString();
}

void CalendarDialog::showMonth(int year, int month) {
    const int shown = clampCalendarYear(year);
    m_year->setText(QString::number(shown));
    m_month->setCurrentIndex(month - 1);
    // Day 1 is valid in every month: going from 31 March to February gives 1 February.
    m_selected = QDate(shown, month, 1);
    drawMonth();
    selectDay(1);
}

void CalendarDialog::drawMonth() {
    const std::array<int, 42> cells = calendarCells(m_selected.year(), m_selected.month());
    // Blocks currentCellChanged while the 42 items are replaced, so the day is not taken from
    // cells of a half-drawn grid.
    const QSignalBlocker quiet(m_grid);
    for (int i = 0; i < kRows * kColumns; ++i) {
        auto* cell = new QTableWidgetItem(
            cells[std::size_t(i)] ? QString::number(cells[std::size_t(i)]) : QString());
        cell->setTextAlignment(Qt::AlignCenter);
        // Blank cells take no flags, so they can be neither selected nor clicked.
        cell->setFlags(cells[std::size_t(i)] ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                             : Qt::NoItemFlags);
        // Column 0 is Sunday, given the headers' order.
        if (i % kColumns == 0) cell->setForeground(QColor(0xb3, 0x3a, 0x2b)); // Sundays
        m_grid->setItem(i / kColumns, i % kColumns, cell);
    }
}

void CalendarDialog::selectDay(int day) {
    const std::array<int, 42> cells = calendarCells(m_selected.year(), m_selected.month());
    for (int i = 0; i < kRows * kColumns; ++i) {
        // A day not in the drawn month leaves the current cell and m_selected unchanged.
        if (cells[std::size_t(i)] != day) continue;
        m_grid->setCurrentCell(i / kColumns, i % kColumns);
        m_selected.setDate(m_selected.year(), m_selected.month(), day);
        return;
    }
}

void CalendarDialog::chooseSelected() {
    // Set before accept so pickedSomething and result report the choice after exec returns.
    m_picked = true;
    accept();
}

void CalendarDialog::stepYear(int delta) {
    // Steps from the year in the field, not from m_selected: 2030 typed and ">" shows 2031.
    showMonth(m_year->text().toInt() + delta, m_month->currentIndex() + 1);
}

bool CalendarDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter chooses whatever day is the current cell.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseSelected();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<QDate> pickDate(QWidget* parent, PickerTexts* texts) {
    // Cleared first so, when no day is chosen, the previous choice is not left behind.
    if (texts) texts->calendarResult.clear();
    CalendarDialog calendar(parent);
    calendar.exec();
    if (texts) texts->calendarResult = calendar.result();
    // Esc or closing the window gives nothing; `texts` then holds "".
    if (!calendar.pickedSomething()) return std::nullopt;
    return calendar.selectedDate();
}

} // namespace zorv::ui
