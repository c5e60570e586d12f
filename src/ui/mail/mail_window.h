// frmEnviarCorreo ("Enviar correo"): recipient, subject and message for a file the report
// viewer exported, sent through the SMTP account of the per-user settings. Modal; closes
// after a successful send and stays open, with its texts, after a failure.
#pragma once

#include "core/common/interaction.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zorv {
class UserSettings;
}

namespace zorv::ui {

// The mail password for this run of the program: asked the first time it is needed, kept
// in memory only, forgotten when the server refuses it.
class MailPasswordKeeper {
public:
    // Asks for the password of `user`; nullopt when the user cancelled.
    using Asker = std::function<std::optional<QString>(const QString& user)>;
    explicit MailPasswordKeeper(Asker asker = askWithDialog);

    std::optional<QString> password(const QString& user);
    void forget();

    // A password box on the active window.
    static std::optional<QString> askWithDialog(const QString& user);

private:
    Asker m_asker;
    QString m_user;
    std::optional<QString> m_password;
};

// What the mail window needs from the program.
struct MailWindowServices {
    const UserSettings& settings;
    Interaction& ui;
    MailPasswordKeeper& passwords;
};

class MailWindow : public QDialog {
    Q_OBJECT
public:
    MailWindow(MailWindowServices services, QWidget* parent = nullptr);

    // ArchivoAdjunto: one path or several joined with ";;".
    void setArchivoAdjunto(const QString& paths);
    // Mailk: the initial recipient.
    void setMailk(const QString& recipient);

    QLineEdit* toField() const { return m_to; }
    QLineEdit* subjectField() const { return m_subject; }
    QPlainTextEdit* messageField() const { return m_message; }
    QPushButton* sendButton() const { return m_send; }
    const QStringList& attachments() const { return m_attachments; }

    // The signature line added under every message.
    static QString signature();

private:
    void send();

    MailWindowServices m_services;
    QLineEdit* m_to;
    QLineEdit* m_subject;
    QPlainTextEdit* m_message;
    QLabel* m_attachmentLabel;
    QPushButton* m_send;
    QStringList m_attachments;
};

// Opens frmEnviarCorreo modally for the viewer's "Enviar x Mail" entries; returns true
// when the mail was sent.
bool openMailWindow(const MailWindowServices& services, QWidget* parent, const QString& attachments,
                    const QString& recipient);

} // namespace zorv::ui
