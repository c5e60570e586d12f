// The exchange-rate grid: rows from the rates service, each written when left.
#include "ui/currency/rates_window.h"

#include "core/common/formats.h"
#include "core/exercise/exercise_services.h"
#include "ui/widgets/retry_outcome.h"

#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zorv::ui {

namespace {

// The current date is always a real calendar day, so fromParts' result is dereferenced without a
// check.
jet::DateTime today() {
    const QDate d = QDate::currentDate();
    return *jet::DateTime::fromParts(d.year(), d.month(), d.day());
}

} // namespace

RatesWindow::RatesWindow(const ExerciseServices& services, Interaction& ui, QWidget* parent)
    : QWidget(parent)
    , m_ui(ui)
    , m_rates(services.onExercise<ExchangeRates>(ui)) {
    setObjectName(QStringLiteral("frmCotizaciones"));
    setWindowTitle(QStringLiteral("Carga de Cotizaciones de Monedas"));
    // Column 0 holds the date; columns 1 to kCurrencyCount hold the rates, in the order of the
    // currency names.
    m_grid = new QTableWidget(0, 1 + kCurrencyCount, this);
    QStringList headers{QStringLiteral("Fecha")};
    // If reading the names is cancelled, the rate headers stay blank.
    const CurrencyNames names =
        unlessCancelled([&] { return services.fromExercise(&readCurrencyNames); }, CurrencyNames{});
    for (const QString& name : names)
        headers << name;
    m_grid->setHorizontalHeaderLabels(headers);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    // The filter lets F2, F11 and Esc reach handleKey before the table handles them.
    m_grid->installEventFilter(this);
    layout->addWidget(new QLabel(
        QStringLiteral("[F2] Agrega Cotización  -  [F11] Borra Cotización  -  [ESC] Salir"), this));
    // reload fills cells, which also emits cellChanged; m_loading keeps those fills from marking a
    // row dirty.
    connect(m_grid, &QTableWidget::cellChanged, this, [this](int row, int) {
        if (!m_loading) m_dirtyRow = row;
    });
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int previousRow, int previousColumn) {
                // Nothing is committed while the grid is reloading, on the first selection, or
                // when moving within the same row.
                if (m_loading || previousRow < 0 || row == previousRow) return;
                // A refused row takes the cursor back. The blocker keeps that move from running
                // this handler again.
                if (!commitRow(previousRow)) {
                    const QSignalBlocker block(m_grid);
                    m_grid->setCurrentCell(previousRow, previousColumn);
                }
                (void)column;
            });
    reload();
}

void RatesWindow::reload(int currentRow) {
    // Set for the whole refill, so neither grid handler reacts to cells being filled.
    m_loading = true;
    const auto rows = unlessCancelled([&] { return m_rates.list(); }, std::vector<RateRow>{});
    m_grid->setRowCount(int(rows.size()));
    m_dates.clear();
    for (int r = 0; r < int(rows.size()); ++r) {
        // m_dates keeps each row's stored date as its key for update and remove, even after the
        // date cell is edited.
        m_dates.push_back(rows[std::size_t(r)].date);
        m_grid->setItem(r, 0, new QTableWidgetItem(formatDate(rows[std::size_t(r)].date)));
        for (int c = 0; c < kCurrencyCount; ++c) {
            const auto& rate = rows[std::size_t(r)].rates[std::size_t(c)];
            // A currency without a rate shows an empty cell.
            m_grid->setItem(r, c + 1,
                            new QTableWidgetItem(rate ? formatAmount(*rate, 4) : QString()));
        }
    }
    m_dirtyRow.reset();
    // The requested row is clamped to the last row. For example, reload(5) with 3 rows selects row
    // 2.
    if (!rows.empty()) m_grid->setCurrentCell(std::min(currentRow, int(rows.size()) - 1), 0);
    m_loading = false;
}

bool RatesWindow::commitRow(int row) {
    // A row that is not dirty, or that has no stored date, needs no write and counts as accepted.
    if (m_dirtyRow != row || row >= int(m_dates.size())) return true;
    // Shows the message, puts the cursor on the offending column and returns false.
    const auto refuse = [&](const QString& message, int column) {
        m_ui.message(message, Icon::Warning);
        m_grid->setCurrentCell(row, column);
        return false;
    };
    RateRow rate;
    const auto date = parseDate(m_grid->item(row, 0)->text().trimmed());
    if (!date) return refuse(QStringLiteral("La fecha es incorrecta"), 0);
    rate.date = *date;
    for (int c = 0; c < kCurrencyCount; ++c) {
        const QTableWidgetItem* item = m_grid->item(row, c + 1);
        const QString text = item ? item->text().trimmed() : QString();
        // An empty rate cell leaves that currency unset rather than refusing the row.
        if (text.isEmpty()) continue;
        rate.rates[std::size_t(c)] = parseRate(text);
        if (!rate.rates[std::size_t(c)])
            return refuse(QStringLiteral("La cotización debe ser un número mayor que cero"), c + 1);
    }
    std::optional<QString> refused;
    // The update is keyed on the row's stored date and carries the edited row. A write that did
    // not complete returns false.
    if (!completed([&] { refused = m_rates.update(m_dates[std::size_t(row)], rate); }))
        return false;
    if (refused) return refuse(*refused, 0);
    m_dirtyRow.reset();
    // The stored date takes the typed one, so later updates and deletes find the row.
    m_dates[std::size_t(row)] = rate.date;
    return true;
}

void RatesWindow::addRate() {
    // A pending edit on the current row is committed first; if it is refused, nothing is added.
    if (m_grid->currentRow() >= 0 && !commitRow(m_grid->currentRow())) return;
    std::optional<QString> refused;
    // The new row carries only the date proposed by the rates service from today, with no rates.
    if (!completed([&] { refused = m_rates.add(RateRow{m_rates.proposedDate(today()), {}}); }))
        return;
    if (refused) {
        m_ui.message(*refused, Icon::Warning);
        return;
    }
    // The row count is taken before the reload, so once the new row is added it equals the new
    // last index. For example, 3 rows make reload(3), which selects row 3.
    reload(m_grid->rowCount());
    m_grid->setCurrentCell(m_grid->rowCount() - 1, 0);
    m_grid->setFocus(Qt::OtherFocusReason);
}

void RatesWindow::deleteRate() {
    const int row = m_grid->currentRow();
    // Nothing is deleted when there is no current row or the row has no stored date.
    if (row < 0 || row >= int(m_dates.size())) return;
    if (m_ui.ask(QStringLiteral("¿ Elimina la cotizacion ?"), Buttons::YesNo) != Answer::Yes)
        return;
    if (!completed([&] { m_rates.remove(m_dates[std::size_t(row)]); })) return;
    // After the delete, the grid is reloaded with the cursor on the first row.
    reload(0);
}

void RatesWindow::closeWindow() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

bool RatesWindow::handleKey(int key) {
    switch (key) {
    case Qt::Key_F2:
        addRate();
        return true;
    case Qt::Key_F11:
        deleteRate();
        return true;
    case Qt::Key_Escape:
        // Esc closes only when the current row, if any, commits; a refusal keeps the window open
        // on that row.
        if (m_grid->currentRow() < 0 || commitRow(m_grid->currentRow())) closeWindow();
        return true;
    default:
        return false;
    }
}

void RatesWindow::keyPressEvent(QKeyEvent* event) {
    // Keys that handleKey does not claim keep the default handling.
    if (!handleKey(event->key())) QWidget::keyPressEvent(event);
}

// Returning true consumes the key, so the table never sees F2, F11 or Esc.
bool RatesWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        handleKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace zorv::ui
