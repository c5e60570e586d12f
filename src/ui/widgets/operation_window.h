// The shape of a window that runs one operation over the book (grouping entries, bulk
// deletion, renumbering): its fields in a form, a start button and "Salir" below, with
// "Interrumpir Proceso" and the progress bar while it runs (RunControls), Esc to close. A
// window adds its fields and says what its start button does, handing progress() to the
// service.
#pragma once

#include "core/common/interaction.h"
#include "ui/widgets/run_controls.h"

#include <QDate>
#include <QWidget>

#include <optional>

class QFormLayout;
class QPushButton;
class QVBoxLayout;

namespace zorv::ui {

class DateField;

class OperationWindow : public QWidget {
    Q_OBJECT
public:
    // `name` is the window's object name (frm...), `title` its caption.
    OperationWindow(Interaction& ui, const QString& name, const QString& title,
                    const QString& startText, QWidget* parent = nullptr);

    QPushButton* startButton() const { return m_start; }
    QPushButton* interruptButton() const { return m_controls->interruptButton(); }
    // What the start button does; the buttons are disabled and "Interrumpir Proceso" shown
    // while it runs.
    virtual void start() = 0;

protected:
    QFormLayout* form() const { return m_form; }
    // The whole column, for what goes above the form.
    QVBoxLayout* column() const { return m_column; }
    // The date in `field`; nothing, after "La fecha es incorrecta" with `icon` and the focus
    // in the field, when it holds none.
    std::optional<QDate> checkedDate(DateField* field, Icon icon);
    // The progress of the running operation, with the flag "Interrumpir Proceso" sets.
    BarProgress& progress() { return m_controls->progress(); }
    void keyPressEvent(QKeyEvent* event) override;

    Interaction& m_ui;

private:
    QVBoxLayout* m_column;
    QFormLayout* m_form;
    QPushButton* m_start;
    RunControls* m_controls;
};

} // namespace zorv::ui
