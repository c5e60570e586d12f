// The mail window and the in-memory mail password.
#include "ui/mail/mail_window.h"

#include "core/common/user_settings.h"
#include "platform/mail/smtp_mailer.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorv::ui {

namespace {

// This text is appended to every mail's signature.
const QString kMakerAddress = QStringLiteral("www.estudiobrandel.com.ar");

} // namespace

MailPasswordKeeper::MailPasswordKeeper(Asker asker)
    : m_asker(std::move(asker)) {}

std::optional<QString> MailPasswordKeeper::password(const QString& user) {
    // The asker is called again when nothing is cached or when the user differs. For example, if a
    // password is held for user A and user B is asked for, A's password is wiped first and the
    // asker is called for B.
    if (!m_password || user != m_user) {
        forget();
        // If the asker returns nullopt, nothing is cached, so the next call asks again.
        m_password = m_asker(user);
        m_user = user;
    }
    return m_password;
}

void MailPasswordKeeper::forget() {
    // The string's characters are overwritten with zeros before the optional is emptied.
    if (m_password) m_password->fill(u'\0');
    m_password.reset();
}

std::optional<QString> MailPasswordKeeper::askWithDialog(const QString& user) {
    bool ok = false;
    // The dialog has no parent window, and the echo mode hides the typed text.
    const QString text = QInputDialog::getText(
        nullptr, QStringLiteral("Enviar correo"),
        QStringLiteral("Contraseña de correo de %1:").arg(user), QLineEdit::Password, {}, &ok);
    // Cancel gives nullopt, which is different from an empty password.
    return ok ? std::optional<QString>(text) : std::nullopt;
}

MailWindow::MailWindow(MailWindowServices services, QWidget* parent)
    : QDialog(parent)
    , m_services(services)
    , m_to(new QLineEdit(this))
    , m_subject(new QLineEdit(this))
    , m_message(new QPlainTextEdit(this))
    , m_attachmentLabel(new QLabel(this))
    , m_send(new QPushButton(QStringLiteral("&Enviar"), this)) {
    setObjectName(QStringLiteral("frmEnviarCorreo"));
    setWindowTitle(QStringLiteral("Enviar correo"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Para:"), m_to);
    form->addRow(QStringLiteral("Asunto:"), m_subject);
    form->addRow(QStringLiteral("Mensaje:"), m_message);
    form->addRow(QString(), m_attachmentLabel);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_send, QDialogButtonBox::ActionRole);
    QPushButton* leave = buttons->addButton(QStringLiteral("&Salir"), QDialogButtonBox::RejectRole);
    // With auto-default turned off on both buttons, Enter in the fields neither sends the mail nor
    // closes the window.
    m_send->setAutoDefault(false);
    leave->setAutoDefault(false);
    connect(m_send, &QPushButton::clicked, this, &MailWindow::send);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(520, 380);
}

void MailWindow::setArchivoAdjunto(const QString& paths) {
    m_attachments.clear();
    QStringList names;
    // Paths are separated by ";;". Empty and blank parts are skipped, and each kept path is
    // trimmed. For example, "a.pdf;; ;;/x/b.xls" keeps two paths and shows "Adjunto: a.pdf,
    // b.xls".
    for (const QString& path : paths.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        if (path.trimmed().isEmpty()) continue;
        m_attachments.append(path.trimmed());
        names.append(QFileInfo(path.trimmed()).fileName());
    }
    // Without attachments the label is empty.
    m_attachmentLabel->setText(names.isEmpty() ? QString()
                                               : QStringLiteral("Adjunto: ") + names.join(u", "));
}

void MailWindow::setMailk(const QString& recipient) {
    m_to->setText(recipient);
}

QString MailWindow::signature() {
    return QStringLiteral("Correo enviado desde Zorv Sistema de Gestion - ") + kMakerAddress;
}

void MailWindow::send() {
    Interaction& ui = m_services.ui;
    // An empty subject needs a Yes to go on. No, or closing the question, stops the send.
    if (m_subject->text().trimmed().isEmpty() &&
        ui.ask(QStringLiteral("No ingreso un asunto. ¿Envia el correo sin asunto?"), Buttons::YesNo,
               Icon::Question) != Answer::Yes)
        return;
    // The settings are read again at each send, so changes made in the account dialog take effect
    // without reopening this window.
    const platform::MailSettings settings = platform::loadMailSettings(m_services.settings);
    if (settings.server.trimmed().isEmpty()) {
        ui.message(QStringLiteral("No está configurada la cuenta de correo."), Icon::Warning);
        return;
    }
    std::optional<QString> password;
    // A password is needed only when a user is configured. Cancelling the prompt stops the send
    // without any message.
    if (!settings.user.isEmpty() && !(password = m_services.passwords.password(settings.user)))
        return;
    const platform::MailMessage message{
        m_to->text(), m_subject->text(),
        m_message->toPlainText() + QStringLiteral("\n\n") + signature(), m_attachments};
    // The busy state covers the whole blocking send, including its retries.
    ui.setBusy(true);
    const platform::MailResult result =
        platform::SmtpMailer(settings, password.value_or(QString())).sendWithRetry(message);
    ui.setBusy(false);
    // After a login failure the cached password is dropped, so the next send asks for it again.
    if (result.errorNumber == platform::kMailLoginFailure) m_services.passwords.forget();
    if (!result.ok()) {
        ui.message(QStringLiteral("Se produjo un error al intentar enviar el correo"),
                   Icon::Warning);
        return;
    }
    ui.message(QStringLiteral("El correo se envio con exito"), Icon::Information);
    // The window closes as accepted only after a successful send. After an error it stays open for
    // another try.
    accept();
}

bool openMailWindow(const MailWindowServices& services, QWidget* parent, const QString& attachments,
                    const QString& recipient) {
    MailWindow window(services, parent);
    window.setArchivoAdjunto(attachments);
    window.setMailk(recipient);
    // True only when the mail was sent; leaving the window or a failed send gives false.
    return window.exec() == QDialog::Accepted;
}

} // namespace zorv::ui
