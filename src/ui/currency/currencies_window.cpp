// The currency names window: five boxes, Enter from one to the next, confirm on the last.
#include "ui/currency/currencies_window.h"

#include "core/exercise/exercise_services.h"
#include "ui/widgets/retry_outcome.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorv::ui {

CurrenciesWindow::CurrenciesWindow(const ExerciseServices& services, Interaction& ui,
                                   QWidget* parent)
    : QWidget(parent)
    , m_ui(ui)
    , m_currencies(services.onExercise<Currencies>(ui)) {
    setObjectName(QStringLiteral("frmMonedas"));
    setWindowTitle(QStringLiteral("Carga de Monedas"));
    auto* form = new QFormLayout;
    // Builds kCurrencyCount boxes, each capped at kCurrencyNameWidth characters. Slot 0 is
    // labelled "Moneda Corriente:"; the others get a mnemonic digit, so i = 1 gives "Moneda &2:".
    for (int i = 0; i < kCurrencyCount; ++i) {
        auto* box = new QLineEdit(this);
        box->setMaxLength(kCurrencyNameWidth);
        m_names[std::size_t(i)] = box;
        const QString label =
            i == 0 ? QStringLiteral("Moneda Corriente:") : QStringLiteral("Moneda &%1:").arg(i + 1);
        form->addRow(label, box);
        // Enter moves to the next box; from the last box it moves to "Confirmar".
        connect(box, &QLineEdit::returnPressed, this, [this, i] {
            if (i + 1 < kCurrencyCount)
                m_names[std::size_t(i + 1)]->setFocus();
            else
                m_confirm->setFocus();
        });
    }
    form->addRow(QString(), new QLabel(QStringLiteral("En esta moneda se registran los "
                                                      "movimientos"),
                                       this));
    m_confirm = new QPushButton(QStringLiteral("Confirmar"), this);
    m_confirm->setToolTip(QStringLiteral("Modificar datos"));
    connect(m_confirm, &QPushButton::clicked, this, &CurrenciesWindow::confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_confirm, 0, Qt::AlignRight);
    reload();
}

void CurrenciesWindow::reload() {
    // A cancelled read falls back to an empty CurrencyNames. m_loaded keeps what was shown, so
    // edited() can tell whether anything changed.
    const auto names = unlessCancelled([&] { return m_currencies.names(); }, CurrencyNames{});
    m_loaded = names;
    for (int i = 0; i < kCurrencyCount; ++i)
        m_names[std::size_t(i)]->setText(names[std::size_t(i)]);
    m_names[0]->setFocus(Qt::OtherFocusReason);
}

void CurrenciesWindow::confirm() {
    CurrencyNames names;
    for (int i = 0; i < kCurrencyCount; ++i)
        names[std::size_t(i)] = m_names[std::size_t(i)]->text().trimmed();
    std::optional<Currencies::Refusal> refused;
    // If the write did not complete, the window stays open and keeps what was typed.
    if (!completed([&] { refused = m_currencies.save(names); })) return;
    if (refused) {
        m_ui.message(refused->message, Icon::Warning);
        // The refusal names the slot at fault, and the focus goes to that box.
        m_names[std::size_t(refused->slot)]->setFocus(Qt::OtherFocusReason);
        return;
    }
    closeWindow();
}

// Inside an MDI sub-window the frame is closed; otherwise the widget itself is closed.
void CurrenciesWindow::closeWindow() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// Compares trimmed text, so adding or removing only surrounding spaces does not count as an edit.
bool CurrenciesWindow::edited() const {
    for (int i = 0; i < kCurrencyCount; ++i)
        if (m_names[std::size_t(i)]->text().trimmed() != m_loaded[std::size_t(i)]) return true;
    return false;
}

void CurrenciesWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Typed names are only thrown away when the user says so.
        if (!edited() || m_ui.ask(QStringLiteral("Los nombres cambiados no se grabaron. ¿Desea "
                                                 "salir sin grabarlos?"),
                                  Buttons::YesNo) == Answer::Yes)
            closeWindow();
        return;
    }
    // Every key other than Esc keeps its default handling.
    QWidget::keyPressEvent(event);
}

} // namespace zorv::ui
