// The mail account dialog and its registration.
#include "ui/mail/mail_account_dialog.h"

#include "core/common/user_settings.h"
#include "platform/mail/smtp_mailer.h"
#include "ui/shell/window_registry.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

namespace zorv::ui {

MailAccountDialog::MailAccountDialog(UserSettings& settings, Interaction& ui, QWidget* parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_ui(ui)
    , m_server(new QLineEdit(this))
    , m_port(new QSpinBox(this))
    , m_sender(new QLineEdit(this))
    , m_user(new QLineEdit(this))
    , m_tls(new QCheckBox(QStringLiteral("Conexión segura (TLS)"), this)) {
    setObjectName(QStringLiteral("frmCuentaCorreo"));
    setWindowTitle(QStringLiteral("Cuenta de correo"));
    // The fields open with the saved account, as loadMailSettings returns it.
    const platform::MailSettings mail = platform::loadMailSettings(settings);
    m_server->setText(mail.server);
    // The range is set before the value, so a stored port outside 1–65535 is clamped into range.
    m_port->setRange(1, 65535);
    m_port->setValue(mail.port);
    m_sender->setText(mail.sender);
    m_user->setText(mail.user);
    m_tls->setChecked(mail.useTls);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Servidor:"), m_server);
    form->addRow(QStringLiteral("Puerto:"), m_port);
    form->addRow(QStringLiteral("Remitente:"), m_sender);
    form->addRow(QStringLiteral("Usuario:"), m_user);
    form->addRow(QString(), m_tls);
    form->addRow(new QLabel(
        QStringLiteral("La contraseña se pide al enviar el primer correo y no se guarda."), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Aceptar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    connect(buttons, &QDialogButtonBox::accepted, this, &MailAccountDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

void MailAccountDialog::accept() {
    const QRegularExpression address(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    // The server is checked before the sender, so only the first problem is reported and focused.
    if (m_server->text().trimmed().isEmpty()) {
        m_ui.message(QStringLiteral("Ingrese el servidor de correo."), Icon::Warning);
        m_server->setFocus();
        return;
    }
    if (!address.match(m_sender->text().trimmed()).hasMatch()) {
        m_ui.message(QStringLiteral("La dirección del remitente es incorrecta."), Icon::Warning);
        m_sender->setFocus();
        return;
    }
    // Text fields are saved trimmed. The user may be empty, in which case the mail window asks for
    // no password.
    platform::saveMailSettings(m_settings, {m_server->text().trimmed(), m_port->value(),
                                            m_sender->text().trimmed(), m_user->text().trimmed(),
                                            m_tls->isChecked()});
    // The dialog closes only after the settings are saved. Both failed checks above return early
    // and keep it open.
    QDialog::accept();
}

void registerMailWindows(WindowRegistry& registry, UserSettings& settings, Interaction& ui) {
    // The factory captures settings and ui by reference and builds a new dialog each time the
    // registry opens "mailAccount".
    registry.add(QStringLiteral("mailAccount"), [&settings, &ui](QWidget* parent) -> QWidget* {
        return new MailAccountDialog(settings, ui, parent);
    });
}

} // namespace zorv::ui
