// "Cuenta de correo": the SMTP account the mail window sends through (server, port,
// sender, user, TLS), kept in the per-user settings. The password is not part of it: the
// mail window asks for it when it first sends and keeps it in memory only.
#pragma once

#include "core/common/interaction.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace zorv {
class UserSettings;
}

namespace zorv::ui {

class WindowRegistry;

class MailAccountDialog : public QDialog {
    Q_OBJECT
public:
    MailAccountDialog(UserSettings& settings, Interaction& ui, QWidget* parent = nullptr);

    QLineEdit* serverField() const { return m_server; }
    QSpinBox* portField() const { return m_port; }
    QLineEdit* senderField() const { return m_sender; }
    QLineEdit* userField() const { return m_user; }
    QCheckBox* tlsField() const { return m_tls; }

    // Saves the account when the server is given and the sender is an address; otherwise
    // says what is missing and puts the focus on that field.
    void accept() override;

private:
    UserSettings& m_settings;
    Interaction& m_ui;
    QLineEdit* m_server;
    QSpinBox* m_port;
    QLineEdit* m_sender;
    QLineEdit* m_user;
    QCheckBox* m_tls;
};

// Registers "mailAccount", the account dialog. `settings` and `ui` must outlive the
// registry's windows.
void registerMailWindows(WindowRegistry& registry, UserSettings& settings, Interaction& ui);

} // namespace zorv::ui
