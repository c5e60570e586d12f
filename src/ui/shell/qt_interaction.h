// The Interaction of the desktop program: message boxes with Spanish buttons, the wait
// window frmMess, the busy pointer, and progress on the main window's progress bar with
// the cancel flag its "Interrumpir Proceso" buttons set.
#pragma once

#include "core/common/interaction.h"
#include "ui/shell/wait_window.h"

#include <QPointer>
#include <QProgressBar>
#include <QWidget>

namespace zorv::ui {

// Progress shown on a progress bar that someone else owns (the main window's strip).
// The bar appears at start() and hides at finish(); cancel() sets the flag step() reports.
class BarProgress : public Progress {
public:
    void setBar(QProgressBar* bar) { m_bar = bar; }
    QProgressBar* bar() const { return m_bar; }

    void start(qint64 total, const QString& label = {}) override;
    bool step(qint64 done) override;
    void finish() override;
    bool cancelled() const override { return m_cancelled; }
    void cancel() { m_cancelled = true; }
    void clearCancel() { m_cancelled = false; }

private:
    QPointer<QProgressBar> m_bar;
    qint64 m_total = 0;
    bool m_cancelled = false;
};

class QtInteraction : public Interaction {
public:
    // `defaultTitle` titles message boxes that name none (the program's title).
    explicit QtInteraction(QString defaultTitle);
    ~QtInteraction() override;

    // The window that message boxes and the wait window centre on.
    void setParentWindow(QWidget* window) { m_parent = window; }

    void message(const QString& text, Icon icon, const QString& title = {}) override;
    Answer ask(const QString& text, Buttons buttons, Icon icon = Icon::Question,
               const QString& title = {}) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& initial = {}) override;
    void showWait(const QString& text) override;
    void hideWait() override;
    void setBusy(bool busy) override;
    BarProgress& progress() override { return m_progress; }

    WaitWindow& waitWindow() { return m_wait; }

private:
    QString titleOr(const QString& title) const;

    QString m_defaultTitle;
    QPointer<QWidget> m_parent;
    WaitWindow m_wait;
    BarProgress m_progress;
    bool m_busy = false;
};

} // namespace zorv::ui
