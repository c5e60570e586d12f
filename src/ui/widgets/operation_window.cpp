// The operation window's layout, its buttons and its keys.
#include "ui/widgets/operation_window.h"

#include "ui/widgets/date_field.h"
#include "ui/widgets/standard_buttons.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorv::ui {

// The exit button is made without a parent; RunControls reparents both buttons into its frame. The
// start click goes through m_controls->run, so start() runs with the buttons disabled, and a click
// while it is running is ignored.
OperationWindow::OperationWindow(Interaction& ui, const QString& name, const QString& title,
                                 const QString& startText, QWidget* parent)
    : QWidget(parent)
    , m_ui(ui)
    , m_column(new QVBoxLayout(this))
    , m_form(new QFormLayout)
    , m_start(new QPushButton(startText)) {
    setObjectName(name);
    setWindowTitle(title);
    auto* exit = new QPushButton(QStringLiteral("&Salir"));
    setStandardButton(m_start, StandardButton::Accept);
    setStandardButton(exit, StandardButton::Exit);
    m_controls = new RunControls(ui, m_start, exit, RunControls::Bar::Shared, this);
    m_column->addLayout(m_form);
    m_column->addWidget(m_controls);
    connect(m_start, &QPushButton::clicked, this, [this] { m_controls->run([this] { start(); }); });
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
}

// Returns the field's date as it is. When the field holds none, the user is told, the focus goes
// to the field's editor, and the empty result lets the caller stop.
std::optional<QDate> OperationWindow::checkedDate(DateField* field, Icon icon) {
    const auto date = field->date();
    if (!date) {
        m_ui.message(QStringLiteral("La fecha es incorrecta"), icon);
        field->lineEdit()->setFocus();
    }
    return date;
}

// Esc is handled with any modifiers. While running it only sets the cancel flag and hides the bar,
// and the window stays open.
void OperationWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // While it runs, Esc interrupts as the button does; the window stays.
        if (m_controls->running())
            m_controls->interrupt();
        else
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zorv::ui
