// The message headers the mailer writes itself (libcurl adds no Date: or Message-ID:) and
// the small text rules around them.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace zorv::platform {

// "a@x.com; b@y.com, c@z.com" -> the three addresses, blanks dropped.
QStringList splitAddresses(const QString& text);

// Date, Message-ID (a random id at the sender's domain), From, To and Subject. Non-ASCII
// subjects are encoded as RFC 2047 UTF-8 words.
QList<QByteArray> messageHeaders(const QString& sender, const QStringList& recipients,
                                 const QString& subject,
                                 const QDateTime& now = QDateTime::currentDateTime());

// A header value as RFC 2047 encoded words when it is not plain ASCII.
QByteArray encodeHeaderText(const QString& text);

// The MIME type for an attachment, by its extension (application/octet-stream otherwise).
QByteArray attachmentType(const QString& path);

} // namespace zorv::platform
