// The exchange-rate window ("Carga de Cotizaciones de Monedas"): one row per date with the
// rate of each currency. F2 adds the next date, F11 deletes the current row after asking,
// Esc closes. A row is checked and written when the user leaves it: a date that is not a
// date, a date taken by another row or a rate that is not a number above 0 is refused and
// the cursor stays on the row. Opening the window writes nothing.
#pragma once

#include "core/currency/exchange_rates.h"

#include <QWidget>

#include <optional>
#include <vector>

class QTableWidget;

namespace zorv {
class ExerciseServices;
}

namespace zorv::ui {

class RatesWindow : public QWidget {
    Q_OBJECT
public:
    RatesWindow(const ExerciseServices& services, Interaction& ui, QWidget* parent = nullptr);

    QTableWidget* grid() const { return m_grid; }
    // F2: a row for the day after the last one (today without rows), written at once.
    void addRate();
    // F11: the question, then the current row deleted.
    void deleteRate();
    // Checks and writes the row being edited; false (told, cursor kept) when refused.
    bool commitRow(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The grid would take F2 for editing a cell: the window's keys come first.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reload(int currentRow = 0);
    void closeWindow();
    bool handleKey(int key);

    Interaction& m_ui;
    ExchangeRates m_rates;
    QTableWidget* m_grid = nullptr;
    std::vector<jet::DateTime> m_dates; // the stored date of each row
    std::optional<int> m_dirtyRow;
    bool m_loading = false;
};

} // namespace zorv::ui
