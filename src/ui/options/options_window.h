// frmActuParametros ("Opciones"): edits the one row of Opciones of the open exercise on
// the tab pages "General" and "Mas datos" (the pages "Zorv Gestión Comercial" and
// "Asientos automáticos" are hidden but loaded and saved). Loads on first showing and
// again on Esc; the accept button checks, stores and says that the program must be
// restarted; the exit button leaves without saving.
#pragma once

#include "core/common/interaction.h"
#include "core/common/picker_texts.h"
#include "core/exercise/exercise_services.h"
#include "core/options/options_service.h"

#include <QDialog>

#include <array>
#include <functional>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zorv::ui {

class CodeField;
class DateField;

// Shows the chart-of-accounts lookup modally over `parent`: the chosen code, or "".
using AccountPicker = std::function<QString(QWidget* parent)>;

struct OptionsWindowServices {
    ExerciseServices exercise;
    Interaction& ui;
    QString databasePath; // shown in "Base de datos"
    // The account lookup of F1 in the account fields; when empty, the account tree
    // (frmBuscarPlanDeCuentas) over the chart of `exercise`.
    AccountPicker pickAccount;
    PickerTexts* pickerTexts = nullptr;
    // Told the record just stored, so that what the program keeps of it (the period the
    // menu checks before the entry editor) follows at once, without a restart.
    std::function<void(const OptionsRecord&)> saved;
};

class OptionsWindow : public QDialog {
    Q_OBJECT
public:
    explicit OptionsWindow(OptionsWindowServices services, QWidget* parent = nullptr);

    // Reads the stored options into the fields (what Esc does), then checks the R.E.I.
    // and A.D.C. codes as Enter would.
    void load();
    // The accept button: checks, stores, tells the user to restart and closes.
    void save();

    // The fields as they stand.
    OptionsRecord record() const;
    QTabWidget* tabs() const { return m_tabs; }
    DateField* firstDate() const { return m_firstDate; }
    DateField* lastDate() const { return m_lastDate; }
    QLineEdit* cuit() const { return m_cuit; }
    QLineEdit* companyName() const { return m_companyName; }
    CodeField* province() const { return m_province; }
    QLineEdit* openingEntry() const { return m_openingEntry; }
    CodeField* reiAccount() const { return m_rei; }
    CodeField* adcAccount() const { return m_adc; }
    CodeField* retainedEarningsAccount() const { return m_retainedEarnings; }
    QPushButton* acceptButton() const { return m_accept; }
    QPushButton* exitButton() const { return m_exit; }

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildGeneralPage();
    QWidget* buildCompanionPage();
    QWidget* buildMorePage();
    QWidget* buildAutomaticPage();
    QWidget* buildButtons();
    CodeField* accountField(const QString& name);
    void hideInvisiblePages();
    void setTabOrder();
    void showRecord(const OptionsRecord& record);

    bool checkAccount(CodeField* field);
    void checkProvince();
    QString lookupAccount();
    QWidget* fieldOf(OptionsField field) const;

    OptionsService m_service;
    ExerciseServices m_exercise;
    Interaction& m_ui;
    QString m_databasePath;
    AccountPicker m_pickAccount;
    PickerTexts* m_texts;
    std::function<void(const OptionsRecord&)> m_saved;

    QTabWidget* m_tabs;
    DateField* m_firstDate = nullptr;
    DateField* m_lastDate = nullptr;
    QLineEdit* m_companyName = nullptr;
    QLineEdit* m_cuit = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_locality = nullptr;
    CodeField* m_province = nullptr;
    QLineEdit* m_postalCode = nullptr;
    QLineEdit* m_companionPath = nullptr;
    QLineEdit* m_openingEntry = nullptr;
    CodeField* m_retainedEarnings = nullptr;
    CodeField* m_rei = nullptr;
    CodeField* m_adc = nullptr;
    QLineEdit* m_databaseField = nullptr;
    std::array<QLineEdit*, kAutomaticAccounts.size()> m_automatic{};
    QPushButton* m_accept = nullptr;
    QPushButton* m_exit = nullptr;
    bool m_loaded = false;
};

} // namespace zorv::ui
