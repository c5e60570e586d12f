// Message headers and address lists for the SMTP mailer.
#include "platform/mail/mail_headers.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

namespace zorv::platform {

namespace {

bool isPlainAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

// Encoded words stay under 76 characters, so each carries at most 45 bytes of UTF-8,
// cut only between characters.
QList<QByteArray> encodedWords(const QString& text) {
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
        const QByteArray bytes = text.mid(i, pair ? 2 : 1).toUtf8();
        if (pair) ++i;
        if (chunk.size() + bytes.size() > 45) {
            words.append("=?UTF-8?B?" + chunk.toBase64() + "?=");
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty()) words.append("=?UTF-8?B?" + chunk.toBase64() + "?=");
    return words;
}

QString domainOf(const QString& address) {
    const qsizetype at = address.lastIndexOf(u'@');
    const QString domain = at >= 0 ? address.mid(at + 1).trimmed() : QString();
    return domain.isEmpty() ? QStringLiteral("localhost") : domain;
}

} // namespace

QStringList splitAddresses(const QString& text) {
    QStringList addresses;
    for (const QString& part : text.split(QRegularExpression(QStringLiteral("[;,]"))))
        if (!part.trimmed().isEmpty()) addresses.append(part.trimmed());
    return addresses;
}

QByteArray encodeHeaderText(const QString& text) {
    // Line breaks in a header would start a header of their own.
    QString flat = text;
    flat.replace(QRegularExpression(QStringLiteral("[\\r\\n]+")), QStringLiteral(" "));
    if (isPlainAscii(flat)) return flat.toLatin1();
    return encodedWords(flat).join(" ");
}

QList<QByteArray> messageHeaders(const QString& sender, const QStringList& recipients,
                                 const QString& subject, const QDateTime& now) {
    const QByteArray id = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    return {
        "Date: " + now.toString(Qt::RFC2822Date).toLatin1(),
        "Message-ID: <" + id + '@' + domainOf(sender).toUtf8() + '>',
        "From: <" + sender.toUtf8() + '>',
        "To: " + recipients.join(QStringLiteral(", ")).toUtf8(),
        "Subject: " + encodeHeaderText(subject),
    };
}

QByteArray attachmentType(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"xls") return "application/vnd.ms-excel";
    if (suffix == u"doc") return "application/msword";
    if (suffix == u"pdf") return "application/pdf";
    if (suffix == u"txt") return "text/plain";
    return "application/octet-stream";
}

} // namespace zorv::platform
