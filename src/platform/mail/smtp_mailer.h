// Sending a message with file attachments through an SMTP server (libcurl). The account
// (server, port, sender, user) lives in the per-user settings; the password is handed in
// by the caller for each send and is never written anywhere.
#pragma once

#include <QString>
#include <QStringList>

namespace zorv {
class UserSettings;
}

namespace zorv::platform {

// Error numbers of a failed send. kMailTransient is the one worth a second attempt:
// the server could not be reached, the connection dropped, or it answered 4xx.
inline constexpr int kMailOk = 0;
inline constexpr int kMailFailure = 32002;
inline constexpr int kMailLoginFailure = 32003;
inline constexpr int kMailAttachmentNotFound = 32011;
inline constexpr int kMailUnknownRecipient = 32014;
inline constexpr int kMailTransient = 32050;

struct MailSettings {
    QString server;
    int port = 25;
    QString sender;
    QString user;
    // STARTTLS on the plain port, implicit TLS on 465; the server certificate is checked.
    bool useTls = false;
};

struct MailMessage {
    QString to; // one address or several separated by ";" or ","
    QString subject;
    QString body;
    QStringList attachments; // file paths; each attached under its bare file name
};

struct MailResult {
    int errorNumber = kMailOk;
    QString errorText; // Spanish, for the log or a detail line; never holds the password
    bool ok() const { return errorNumber == kMailOk; }
};

// The mail account of the per-user settings (keys "MailServidor", "MailPuerto",
// "MailRemitente", "MailUsuario", "MailTLS"). No password is read or written.
MailSettings loadMailSettings(const UserSettings& settings);
void saveMailSettings(UserSettings& settings, const MailSettings& mail);

// One SMTP session per send. The password is kept only in this object's memory and is
// wiped when it is destroyed.
class SmtpMailer {
public:
    SmtpMailer(MailSettings settings, QString password);
    ~SmtpMailer();
    SmtpMailer(const SmtpMailer&) = delete;
    SmtpMailer& operator=(const SmtpMailer&) = delete;

    // Sends once. Adds Date: and Message-ID:, the body as UTF-8 text and each attachment
    // as a MIME part. A missing attachment fails before connecting.
    MailResult send(const MailMessage& message) const;
    // Sends, and when the first attempt fails with kMailTransient, once more; the second
    // attempt's result is final.
    MailResult sendWithRetry(const MailMessage& message) const;

    // Seconds to wait for the connection and for the whole send (tests shorten them).
    void setTimeouts(int connectSeconds, int totalSeconds);

private:
    MailSettings m_settings;
    QString m_password;
    int m_connectTimeout = 20;
    int m_totalTimeout = 300;
};

} // namespace zorv::platform
