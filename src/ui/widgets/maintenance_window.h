// The one pattern of every maintenance window (frmActuPlanDeCuentas,
// frmActuTiposDeComprobante ...): a key field at the top; leaving it with an unknown key
// enters add mode (caption + " (ALTA)", inputs enabled, the confirm/exit bar), with a
// known key modify mode (caption + " (MODIFICACION)", inputs locked, the
// modify/delete/exit bar, focus on modify). The modify button unlocks the inputs and
// locks the key. Esc in the key field (or Enter on an empty one) closes the window; Esc
// elsewhere resets it. Enter moves from field to field.
//
// A window derives from it, describes itself in a MaintenanceLayout, adds its fields with
// addRow() (or into formArea()), sets keyField()->setLookup(...) for F1, and implements
// the five record hooks below. It holds no SQL: the hooks call the area's service and hand
// its answer back through saveOutcome() and deleteOutcome().
#pragma once

#include "core/accounts/maintenance_result.h"
#include "core/common/interaction.h"
#include "core/common/save_mode.h"
#include "ui/widgets/code_field.h"
#include "ui/widgets/refusal.h"

// Windows built on the pattern use its buttons and its form area.
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

class QFormLayout;
class QLabel;

namespace zorv::ui {

struct MaintenanceLayout {
    QString objectName; // "frmActuPlanDeCuentas"
    QString caption;    // "Plan de Cuentas"
    QString keyLabel;   // "Código de Cuenta:"
    int keyMaxLength = 8;
    QString confirmText = QStringLiteral("Guardar cambios");
    QString modifyText = QStringLiteral("Modificar datos");
    QString deleteText = QStringLiteral("Eliminar");
    QString exitText = QStringLiteral("Salir");
    // Asked with Yes and No (No the default) before deleting; empty: delete at once.
    QString deleteQuestion;
};

class MaintenanceWindow : public QWidget {
    Q_OBJECT
public:
    enum class Mode {
        KeyEntry,  // waiting for a key: both bars hidden
        Adding,    // " (ALTA)": confirm/exit bar
        Modifying, // " (MODIFICACION)": modify/delete/exit bar, then confirm/exit after modify
    };

    MaintenanceWindow(MaintenanceLayout layout, Interaction& ui, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    // The key as typed (not trimmed).
    QString key() const { return m_key->text(); }
    CodeField* keyField() const { return m_key; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* modifyButton() const { return m_modify; }
    QPushButton* deleteButton() const { return m_delete; }
    // The exit button of the bar that is shown (the confirm bar's when none is).
    QPushButton* exitButton() const;
    bool confirmBarShown() const;
    bool modifyBarShown() const;

    // What the key field does on leaving: an unknown key enters add mode, a known one
    // modify mode. A blank key does nothing.
    void enterKey();
    // The modify button: inputs unlocked, key locked, focus on the first input, confirm bar.
    void startModify();
    // The confirm button: saveRecord(); saved or cleared, the form is reset to the key.
    void confirmChanges();
    // The delete button: the delete question, then deleteRecord(); deleted, reset.
    void deleteCurrent();
    // Back to waiting for a key: inputs enabled, both bars hidden, form cleared, key
    // emptied and focused.
    void resetForm();
    // Closes the window (its MDI sub-window when it is in one).
    void closeWindow();

protected:
    enum class SaveOutcome {
        Saved,   // written: the form is reset
        Cleared, // nothing to save (a blank key): the form is reset
        Refused, // the hook told the user and put the focus on the field; nothing changes
    };

    // Shows the record of `key` in the fields; false when there is none. Throwing
    // RetryCancelled (the user gave up at the retry question) sends the form back to the key.
    virtual bool loadRecord(const QString& key) = 0;
    // Blanks the fields for a new record (the key stays).
    virtual void clearRecord() = 0;
    // Checks and writes the record shown (mode() tells add from modify).
    virtual SaveOutcome saveRecord() = 0;
    // Deletes the record shown; false when refused (the hook told the user why).
    virtual bool deleteRecord() = 0;
    // The field that takes the focus when editing starts.
    virtual QWidget* firstInput() const = 0;
    // Esc with the focus on `focus`: in the key field closes, elsewhere resets.
    virtual void escapePressed(QWidget* focus);
    // Called after every change of mode (to show or hide window-specific parts).
    virtual void modeChanged(Mode) {}

    // Adds a row to the form: `label` (with its "&" mnemonic, which focuses `field`).
    void addRow(const QString& label, QWidget* field);
    // The form's layout, for rows and frames of other shapes.
    QFormLayout* formLayout() const { return m_rows; }
    QVBoxLayout* formArea() const { return m_formArea; }
    // The container of the inputs that the modes enable and lock.
    QWidget* form() const { return m_form; }
    Interaction& ui() const { return m_ui; }
    const MaintenanceLayout& layoutInfo() const { return m_layout; }
    // How a service saves the record shown: Add in add mode, otherwise Modify.
    SaveMode saveMode() const { return m_mode == Mode::Adding ? SaveMode::Add : SaveMode::Modify; }

    // What a service's answer to a save means for the form: done is Saved, a blank key
    // Cleared; anything else is Refused, after a refusal's message and the focus put in
    // `field` (a declined or cancelled save says nothing more).
    template <typename Field>
    SaveOutcome saveOutcome(const MaintenanceResult<Field>& result, QWidget* field) {
        if (result.ok()) return SaveOutcome::Saved;
        if (result.status == MaintenanceStatus::Blank) return SaveOutcome::Cleared;
        showRefusal(m_ui, result, field);
        return SaveOutcome::Refused;
    }
    // What a service's answer to a delete means: true when done; a refusal is told and,
    // when `field` is given, the focus put there.
    template <typename Field>
    bool deleteOutcome(const MaintenanceResult<Field>& result, QWidget* field = nullptr) {
        showRefusal(m_ui, result, field);
        return result.ok();
    }

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* addBarButton(QWidget* bar, const QString& name, const QString& text);
    QWidget* buildBars();
    void setMode(Mode mode);
    void showBars(bool confirmBar, bool modifyBar);
    void fixTabOrder();
    void alignKeyWithForm();

    MaintenanceLayout m_layout;
    Interaction& m_ui;
    QLabel* m_keyLabel;
    CodeField* m_key;
    QWidget* m_form;
    QVBoxLayout* m_formArea;
    QFormLayout* m_rows;
    QWidget* m_confirmBar = nullptr;
    QWidget* m_modifyBar = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_confirmExit = nullptr;
    QPushButton* m_modify = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_modifyExit = nullptr;
    Mode m_mode = Mode::KeyEntry;
    bool m_shown = false;
};

} // namespace zorv::ui
