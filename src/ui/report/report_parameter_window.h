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
#include "ui/widgets/run_controls.h"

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
    QPushButton* interruptButton() const { return m_controls->interruptButton(); }
    QCheckBox* groupingCheck() const { return m_grouping; }
    // The "Asientos Agrupados" filter: only grouping entries when checked.
    bool groupingEntries() const;
    BarProgress& progress() { return m_controls->progress(); }
    bool running() const { return m_controls->running(); }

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
    bool checkAccount(AccountField* field, const QString& refusal);

    Interaction& m_ui;
    QVBoxLayout* m_body;
    QPushButton* m_run;
    QPushButton* m_exit;
    QCheckBox* m_grouping;
    RunControls* m_controls;
};

} // namespace zorv::ui
