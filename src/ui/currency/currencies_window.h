// The currency names window ("Carga de Monedas"): five names, the first the currency every
// amount is recorded in; confirm writes all five.
#pragma once

#include "core/currency/currencies.h"

#include <QWidget>

#include <array>

class QLineEdit;
class QPushButton;

namespace zorv {
class ExerciseServices;
}

namespace zorv::ui {

class CurrenciesWindow : public QWidget {
    Q_OBJECT
public:
    CurrenciesWindow(const ExerciseServices& services, Interaction& ui, QWidget* parent = nullptr);

    QLineEdit* nameBox(int slot) const { return m_names[std::size_t(slot)]; }
    QPushButton* confirmButton() const { return m_confirm; }

    // Writes the five names; closes the window when written.
    void confirm();
    // Back to the stored names, discarding what was typed.
    void reload();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void closeWindow();
    bool edited() const;

    Interaction& m_ui;
    Currencies m_currencies;
    std::array<QLineEdit*, kCurrencyCount> m_names{};
    CurrencyNames m_loaded;
    QPushButton* m_confirm = nullptr;
};

} // namespace zorv::ui
