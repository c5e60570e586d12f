// SMTP sending through libcurl: the envelope and the headers libcurl leaves out (Date,
// Message-ID, From, To, Subject), the body and attachments as MIME parts, and libcurl's
// outcome turned into the mail error numbers.
#include "platform/mail/smtp_mailer.h"

#include "core/common/user_settings.h"
#include "platform/mail/mail_headers.h"

#include <QFileInfo>

#include <curl/curl.h>

#include <memory>

namespace zorv::platform {

namespace {

const QString kServerKey = QStringLiteral("MailServidor");
const QString kPortKey = QStringLiteral("MailPuerto");
const QString kSenderKey = QStringLiteral("MailRemitente");
const QString kUserKey = QStringLiteral("MailUsuario");
const QString kTlsKey = QStringLiteral("MailTLS");
constexpr int kImplicitTlsPort = 465;

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
template <typename T> using CurlPtr = std::unique_ptr<T, CurlDeleter>;

// A password copy for libcurl that is zeroed when it goes out of scope.
class WipedBytes {
public:
    explicit WipedBytes(const QString& text)
        : m_bytes(text.toUtf8()) {}
    ~WipedBytes() { m_bytes.fill('\0'); }
    const char* data() const { return m_bytes.constData(); }

private:
    QByteArray m_bytes;
};

void append(CurlPtr<curl_slist>& list, const QByteArray& line) {
    list.reset(curl_slist_append(list.release(), line.constData()));
}

QString url(const MailSettings& settings) {
    const bool implicitTls = settings.useTls && settings.port == kImplicitTlsPort;
    return (implicitTls ? QStringLiteral("smtps://") : QStringLiteral("smtp://")) +
           settings.server + u':' + QString::number(settings.port);
}

MailResult failure(int number, const QString& text) {
    return MailResult{number, text};
}

// Errors worth a second attempt: the server was not reached or answered "try later" (4xx).
bool isTransient(CURLcode code, long response) {
    if (response >= 400 && response < 500) return true;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
        return true;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return response == 0;
    default:
        return false;
    }
}

MailResult outcome(CURLcode code, long response, const char* detail) {
    if (code == CURLE_OK) return {};
    const QString text = QStringLiteral("Error de correo (%1, respuesta %2): %3")
                             .arg(int(code))
                             .arg(response)
                             .arg(QString::fromUtf8(*detail ? detail : curl_easy_strerror(code)));
    if (isTransient(code, response)) return failure(kMailTransient, text);
    if (code == CURLE_LOGIN_DENIED) return failure(kMailLoginFailure, text);
    if (response >= 550 && response <= 553 && QByteArray(detail).contains("RCPT"))
        return failure(kMailUnknownRecipient, text);
    return failure(kMailFailure, text);
}

} // namespace

MailSettings loadMailSettings(const UserSettings& settings) {
    MailSettings mail;
    mail.server = settings.value(kServerKey);
    mail.port = settings.value(kPortKey, QStringLiteral("25")).toInt();
    mail.sender = settings.value(kSenderKey);
    mail.user = settings.value(kUserKey);
    mail.useTls = settings.value(kTlsKey, QStringLiteral("N")) == QStringLiteral("S");
    return mail;
}

void saveMailSettings(UserSettings& settings, const MailSettings& mail) {
    settings.setValue(kServerKey, mail.server);
    settings.setValue(kPortKey, QString::number(mail.port));
    settings.setValue(kSenderKey, mail.sender);
    settings.setValue(kUserKey, mail.user);
    settings.setValue(kTlsKey, mail.useTls ? QStringLiteral("S") : QStringLiteral("N"));
}

SmtpMailer::SmtpMailer(MailSettings settings, QString password)
    : m_settings(std::move(settings))
    , m_password(std::move(password)) {}

SmtpMailer::~SmtpMailer() {
    // Best effort: a copy the caller still holds is the caller's to clear.
    m_password.fill(u'\0');
}

void SmtpMailer::setTimeouts(int connectSeconds, int totalSeconds) {
    m_connectTimeout = connectSeconds;
    m_totalTimeout = totalSeconds;
}

MailResult SmtpMailer::sendWithRetry(const MailMessage& message) const {
    const MailResult first = send(message);
    if (first.errorNumber != kMailTransient) return first;
    return send(message);
}

MailResult SmtpMailer::send(const MailMessage& message) const {
    for (const QString& path : message.attachments)
        if (!QFileInfo(path).isFile())
            return failure(kMailAttachmentNotFound,
                           QStringLiteral("No se encuentra el archivo adjunto %1").arg(path));
    const QStringList recipients = splitAddresses(message.to);
    if (recipients.isEmpty())
        return failure(kMailUnknownRecipient, QStringLiteral("No se indicó el destinatario"));

    CurlPtr<CURL> curl(curl_easy_init());
    if (!curl)
        return failure(kMailFailure, QStringLiteral("No se pudo iniciar el envío de correo"));
    char detail[CURL_ERROR_SIZE] = {};
    const WipedBytes password(m_password);
    const QByteArray address = url(m_settings).toUtf8();
    const QByteArray from = QByteArray("<") + m_settings.sender.toUtf8() + '>';
    const QByteArray user = m_settings.user.toUtf8();
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(handle, CURLOPT_URL, address.constData());
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, long(m_connectTimeout));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, long(m_totalTimeout));
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    if (m_settings.useTls && m_settings.port != kImplicitTlsPort)
        curl_easy_setopt(handle, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    if (!user.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, password.data());
    }
    CurlPtr<curl_slist> rcpt;
    for (const QString& to : recipients)
        append(rcpt, QByteArray("<") + to.toUtf8() + '>');
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, rcpt.get());

    CurlPtr<curl_slist> headers;
    for (const QByteArray& line : messageHeaders(m_settings.sender, recipients, message.subject))
        append(headers, line);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

    CurlPtr<curl_mime> mime(curl_mime_init(handle));
    curl_mimepart* body = curl_mime_addpart(mime.get());
    const QByteArray text = message.body.toUtf8();
    curl_mime_data(body, text.constData(), size_t(text.size()));
    curl_mime_type(body, "text/plain; charset=UTF-8");
    curl_mime_encoder(body, "quoted-printable");
    for (const QString& path : message.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        curl_mime_filedata(part, QFile::encodeName(path).constData());
        curl_mime_filename(part, QFileInfo(path).fileName().toUtf8().constData());
        curl_mime_type(part, attachmentType(path).constData());
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(handle, CURLOPT_MIMEPOST, mime.get());

    const CURLcode code = curl_easy_perform(handle);
    long response = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response);
    return outcome(code, response, detail);
}

} // namespace zorv::platform
