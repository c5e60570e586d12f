// The running part of every window that starts one long piece of work (a report, a backup,
// an operation over the book): its start and exit buttons in a frame that is disabled while
// the work runs, "Interrumpir Proceso" shown only then, and the progress bar whose cancel
// flag that button sets. The window makes its own start and exit buttons; the work gets
// progress() and stops when a step says so.
#pragma once

#include "ui/shell/qt_interaction.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace zorv::ui {

class RunControls : public QWidget {
    Q_OBJECT
public:
    enum class Bar {
        Shared, // the main window's bar when the program has one (a sub-window's work)
        Own,    // a bar of the window's own, under the buttons (a dialog's work)
    };

    // Takes `start` and `exit` into its frame, right-aligned, with "Interrumpir Proceso" at
    // the left; neither button is connected here.
    RunControls(Interaction& ui, QPushButton* start, QPushButton* exit, Bar bar, QWidget* parent);

    QPushButton* interruptButton() const { return m_interrupt; }
    QWidget* frame() const { return m_frame; }
    BarProgress& progress() { return m_progress; }
    bool running() const { return m_running; }
    // What "Interrumpir Proceso" does: the flag set, the bar hidden.
    void interrupt();

    // Runs `work` with the frame disabled, the busy pointer, "Interrumpir Proceso" shown and
    // focused; afterwards all back and the cancel flag cleared. Ignored while running.
    void run(const std::function<void()>& work);

private:
    void setRunning(bool running);

    Interaction& m_ui;
    QWidget* m_frame;
    QPushButton* m_interrupt;
    BarProgress m_progress;
    bool m_running = false;
};

} // namespace zorv::ui
