// The one pattern of every report window (frmInfMayor, frmInfSumas ...): the window's own
// controls above the run and exit buttons, "Interrumpir Proceso" while a report is built,
// the progress bar, the "Asientos Agrupados" filter, date and account fields with their
// checks, and the report error handler (the retry rule).
//
// A report window derives from it, puts its controls into body(), makes its fields with
// addDateField() / addAccountField(), and implements validate() and buildReport().
#pragma once

#include "core/common/interaction.h"
#include "core/common/picker_texts.h"
#include "core/common/retry.h"

#include <QPointer>
#include <QProgressBar>
#include <QWidget>

#include <functional>

class QCheckBox;
class QPushButton;
class QVBoxLayout;

namespace zorv {
class ChartOfAccounts;
}

namespace zorv::ui {

class AccountField;
class DateField;

// Progress of a report loop on a progress bar: the bar shows record over count, each step
// lets the event loop run (so "Interrumpir Proceso" can be clicked) and reports the flag.
class ReportProgress : public Progress {
public:
    void setBar(QProgressBar* bar) { m_bar = bar; }
    QProgressBar* bar() const { return m_bar; }

    void start(qint64 total, const QString& label = {}) override;
    bool step(qint64 done) override;
    void finish() override;
    bool cancelled() const override { return m_cancelled; }
    // "Interrumpir Proceso": hides the bar, puts it back to 0 and sets the flag.
    void cancel();
    void clearCancel() { m_cancelled = false; }

private:
    QPointer<QProgressBar> m_bar;
    bool m_cancelled = false;
};

struct ReportWindowLayout {
    QString objectName; // "frmInfMayor"
    QString caption;    // "Mayor"
};

class ReportParameterWindow : public QWidget {
    Q_OBJECT
public:
    ReportParameterWindow(ReportWindowLayout layout, Interaction& ui, QWidget* parent = nullptr);

    QVBoxLayout* body() const { return m_body; }
    QPushButton* runButton() const { return m_run; }
    QPushButton* exitButton() const { return m_exit; }
    QPushButton* interruptButton() const { return m_interrupt; }
    QCheckBox* groupingCheck() const { return m_grouping; }
    // The "Asientos Agrupados" filter: only grouping entries when checked.
    bool groupingEntries() const;
    ReportProgress& progress() { return m_progress; }
    bool running() const { return m_running; }

    // The run button: validate(), then buildReport() with the frame disabled, the busy
    // pointer and "Interrumpir Proceso" shown; afterwards all back and the flag cleared.
    void run();
    // Closes the window (its sub-window inside the main window's work area).
    void closeWindow();

    // A date field showing `defaultText`; one left holding an invalid date takes it back.
    DateField* addDateField(const QString& defaultText);
    // An account field whose code is upper-cased and looked up on leaving ("La Cuenta no
    // existe") and on Enter ("El código no existe en el plan de cuentas"): an unknown code
    // is cleared with its name and keeps the focus.
    AccountField* addAccountField(ChartOfAccounts& chart, PickerTexts* texts);

    // The report error handler: runs `step` under the retry rule. False when the user
    // cancelled at the retry question (the progress bar is then hidden).
    bool withRetry(const std::function<void()>& step);

protected:
    virtual bool validate() { return true; }
    virtual void buildReport() = 0;
    Interaction& ui() { return m_ui; }

    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildButtons();
    void setRunning(bool running);
    bool checkAccount(AccountField* field, const QString& refusal);

    Interaction& m_ui;
    QVBoxLayout* m_body;
    QWidget* m_runFrame = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_exit = nullptr;
    QPushButton* m_interrupt = nullptr;
    QCheckBox* m_grouping = nullptr;
    QProgressBar* m_ownBar = nullptr;
    ReportProgress m_progress;
    bool m_running = false;
};

} // namespace zorv::ui
