// The operation window's layout, its buttons and its keys.
#include "ui/widgets/operation_window.h"

#include "ui/widgets/date_field.h"
#include "ui/widgets/standard_buttons.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorv::ui {

OperationWindow::OperationWindow(Interaction& ui, const QString& name, const QString& title,
                                 const QString& startText, QWidget* parent)
    : QWidget(parent)
    , m_ui(ui)
    , m_column(new QVBoxLayout(this))
    , m_form(new QFormLayout)
    , m_start(new QPushButton(startText, this)) {
    setObjectName(name);
    setWindowTitle(title);
    auto* exit = new QPushButton(QStringLiteral("&Salir"), this);
    setStandardButton(m_start, StandardButton::Accept);
    setStandardButton(exit, StandardButton::Exit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(exit);
    m_column->addLayout(m_form);
    m_column->addLayout(buttons);
    connect(m_start, &QPushButton::clicked, this, [this] {
        m_start->setEnabled(false);
        start();
        m_start->setEnabled(true);
    });
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
}

std::optional<QDate> OperationWindow::checkedDate(DateField* field, Icon icon) {
    const auto date = field->date();
    if (!date) {
        m_ui.message(QStringLiteral("La fecha es incorrecta"), icon);
        field->lineEdit()->setFocus();
    }
    return date;
}

void OperationWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zorv::ui
