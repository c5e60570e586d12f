// The start/exit frame, "Interrumpir Proceso" and the progress bar of a working window.
#include "ui/widgets/run_controls.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorv::ui {

// Reparenting `start` and `exit` into m_frame is what lets setRunning disable both at once. Shared
// uses the main window's bar only when ui.progress() is a BarProgress that has a bar. Otherwise,
// even when Shared is asked for, a hidden bar of this widget's own goes below the buttons.
RunControls::RunControls(Interaction& ui, QPushButton* start, QPushButton* exit, Bar bar,
                         QWidget* parent)
    : QWidget(parent)
    , m_ui(ui)
    , m_frame(new QWidget(this))
    , m_interrupt(new QPushButton(QStringLiteral("Interrumpir Proceso"), this)) {
    auto* frameLayout = new QHBoxLayout(m_frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    start->setParent(m_frame);
    exit->setParent(m_frame);
    frameLayout->addWidget(start);
    frameLayout->addWidget(exit);
    m_interrupt->setObjectName(QStringLiteral("cmdInterrumpir"));
    m_interrupt->hide();
    auto* row = new QHBoxLayout;
    row->addWidget(m_interrupt);
    row->addStretch();
    row->addWidget(m_frame);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(row);
    auto* shared = dynamic_cast<BarProgress*>(&ui.progress());
    if (bar == Bar::Shared && shared && shared->bar()) {
        m_progress.setBar(shared->bar());
    } else {
        auto* own = new QProgressBar(this);
        own->setObjectName(QStringLiteral("barProgreso"));
        own->hide();
        column->addWidget(own);
        m_progress.setBar(own);
    }
    connect(m_interrupt, &QPushButton::clicked, this, [this] { interrupt(); });
}

// Cancel first, so the running work sees the flag at its next step; finish hides the bar at once.
// run clears the flag afterwards through setRunning(false).
void RunControls::interrupt() {
    m_progress.cancel();
    m_progress.finish();
}

// `work` runs synchronously. The guard stops a second run from starting while one is in progress.
// finish() hides the bar even when the work never did. Because setRunning(false) clears the cancel
// flag, an interrupt near the end does not carry over to the next run.
void RunControls::run(const std::function<void()>& work) {
    if (m_running) return;
    setRunning(true);
    work();
    m_progress.finish();
    setRunning(false);
}

// The cancel flag is cleared both when a run starts and when it ends.
void RunControls::setRunning(bool running) {
    m_running = running;
    m_frame->setEnabled(!running);
    m_interrupt->setVisible(running);
    m_ui.setBusy(running);
    m_progress.clearCancel();
    if (running) m_interrupt->setFocus(Qt::OtherFocusReason);
}

} // namespace zorv::ui
