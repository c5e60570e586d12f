// The SMTP mailer against a real SMTP server on loopback (aiosmtpd, started per test):
// an exported file arrives as an attachment with the headers libcurl leaves out, the
// single retry on a transient failure, the errors that get none, and a password that
// never reaches a file.
#include "platform/mail/smtp_mailer.h"

#include "core/common/user_settings.h"
#include "platform/smtp_test_server.h"
#include "support/temp_dir.h"

#ifdef ZORV_HAVE_REPORT
#include "report/export/biff8_writer.h"
#endif

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>

namespace zorv::platform {
namespace {

using test::SmtpServer;

const QString kUser = QStringLiteral("contador@estudio.com.ar");
const QString kPassword = QStringLiteral("Clave-Secreta-ñ-8841");

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class MailTest : public ::testing::Test {
protected:
    QString folder() const { return QString::fromStdString(m_dir.path().string()); }
    MailSettings settingsFor(int port) const {
        return MailSettings{QStringLiteral("127.0.0.1"), port,
                            QStringLiteral("estudio@brandel.com.ar"), kUser, false};
    }
    MailMessage simpleMessage() const {
        return MailMessage{QStringLiteral("cliente@empresa.com.ar"),
                           QStringLiteral("Mayor"),
                           QStringLiteral("Adjunto el mayor."),
                           {}};
    }
    test::TempDir m_dir;
};

// An attachment with every byte value, and (with the report engine) a real workbook export.
QStringList writeAttachments(const QString& folder) {
    QStringList paths;
    QByteArray bytes;
    for (int i = 0; i < 256 * 40; ++i)
        bytes.append(char(i % 256));
    paths.append(folder + QStringLiteral("/Sumas.txt"));
    QFile blob(paths.last());
    EXPECT_TRUE(blob.open(QIODevice::WriteOnly) && blob.write(bytes) == bytes.size());
#ifdef ZORV_HAVE_REPORT
    report::Sheet sheet;
    sheet.name = QStringLiteral("Mayor");
    for (int r = 0; r < 500; ++r)
        sheet.rows.push_back({{QStringLiteral("Cuenta ñandú %1").arg(r)}, {r * -1.25}});
    paths.append(folder + QStringLiteral("/Mayor.xls"));
    QString error;
    EXPECT_TRUE(report::writeBiff8Workbook(sheet, paths.last(), &error)) << error.toStdString();
#endif
    return paths;
}

TEST_F(MailTest, ExportedFileArrivesWithHeadersAndTheSettingsAccount) {
    SmtpServer server(folder(), {QStringLiteral("--user"), kUser}, kPassword);
    ASSERT_GT(server.port(), 0);
    auto settings = UserSettings::fromFile(folder() + QStringLiteral("/usuario.ini"));
    saveMailSettings(*settings, settingsFor(server.port()));
    settings.reset();
    settings = UserSettings::fromFile(folder() + QStringLiteral("/usuario.ini"));

    const QStringList attachments = writeAttachments(folder());
    MailMessage message{QStringLiteral("cliente@empresa.com.ar; socio@empresa.com.ar"),
                        QStringLiteral("Balance de sumas y saldos — Año 2024 con acentuación"),
                        QStringLiteral("Señores:\nadjunto el informe.\n\nSaludos"), attachments};
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
    const MailResult result =
        SmtpMailer(loadMailSettings(*settings), kPassword).sendWithRetry(message);
    ASSERT_TRUE(result.ok()) << result.errorText.toStdString();

    const std::vector<QJsonObject> received = server.messages();
    ASSERT_EQ(received.size(), 1u);
    const QJsonObject mail = received[0];
    EXPECT_EQ(mail[u"mail_from"].toString(), QStringLiteral("estudio@brandel.com.ar"));
    EXPECT_EQ(mail[u"rcpt_tos"].toArray(), (QJsonArray{QStringLiteral("cliente@empresa.com.ar"),
                                                       QStringLiteral("socio@empresa.com.ar")}));
    EXPECT_EQ(mail[u"login"].toString(), kUser);
    EXPECT_EQ(mail[u"subject"].toString(), message.subject);
    EXPECT_EQ(mail[u"body"].toString().trimmed(), message.body.trimmed());
    const QDateTime date = QDateTime::fromString(mail[u"date"].toString(), Qt::RFC2822Date).toUTC();
    EXPECT_TRUE(date >= before && date <= QDateTime::currentDateTimeUtc())
        << mail[u"date"].toString().toStdString();
    EXPECT_TRUE(mail[u"message_id"].toString().endsWith(QStringLiteral("@brandel.com.ar>")))
        << mail[u"message_id"].toString().toStdString();

    const QJsonArray parts = mail[u"attachments"].toArray();
    ASSERT_EQ(parts.size(), attachments.size());
    for (qsizetype i = 0; i < attachments.size(); ++i) {
        const QString name = QFileInfo(attachments[i]).fileName();
        EXPECT_EQ(parts[i].toObject()[u"name"].toString(), name);
        EXPECT_EQ(readAll(server.maildir() + QStringLiteral("/1/") + name), readAll(attachments[i]))
            << name.toStdString();
    }

    // The password was typed, sent and forgotten: no file here holds it.
    server.stop();
    EXPECT_FALSE(result.errorText.contains(kPassword));
    QDirIterator files(folder(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        EXPECT_FALSE(readAll(path).contains(kPassword.toUtf8())) << path.toStdString();
    }
}

struct FailureCase {
    const char* name;
    QStringList serverOptions;
    QString serverPassword;
    int errorNumber;
    int attempts; // RCPT commands the server saw
    std::size_t delivered;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class MailFailureTest : public MailTest, public ::testing::WithParamInterface<FailureCase> {};

// Only a transient failure (4xx, connection lost) earns the one further attempt.
TEST_P(MailFailureTest, TransientFailuresGetOneRetryOthersNone) {
    const FailureCase& c = GetParam();
    SmtpServer server(folder(), QStringList{QStringLiteral("--user"), kUser} + c.serverOptions,
                      c.serverPassword);
    ASSERT_GT(server.port(), 0);
    SmtpMailer mailer(settingsFor(server.port()), kPassword);
    mailer.setTimeouts(10, 30);
    const MailResult result = mailer.sendWithRetry(simpleMessage());
    EXPECT_EQ(result.errorNumber, c.errorNumber) << result.errorText.toStdString();
    EXPECT_EQ(server.attempts(), c.attempts);
    EXPECT_EQ(server.messages().size(), c.delivered);
    EXPECT_FALSE(result.errorText.contains(kPassword));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MailFailureTest,
    ::testing::Values(
        FailureCase{"TransientOnceThenSent",
                    {QStringLiteral("--fail-rcpt"), QStringLiteral("1")},
                    kPassword,
                    kMailOk,
                    2,
                    1},
        FailureCase{"TransientTwiceFails",
                    {QStringLiteral("--fail-rcpt"), QStringLiteral("2")},
                    kPassword,
                    kMailTransient,
                    2,
                    0},
        FailureCase{"UnknownRecipientNoRetry",
                    {QStringLiteral("--reject"), QStringLiteral("cliente@empresa.com.ar")},
                    kPassword,
                    kMailUnknownRecipient,
                    1,
                    0},
        FailureCase{"WrongPasswordNoRetry", {}, QStringLiteral("otra"), kMailLoginFailure, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MailTest, UnreachableServerAndMissingAttachment) {
    int port = 0;
    {
        SmtpServer closed(folder(), {}, {});
        port = closed.port();
    }
    ASSERT_GT(port, 0);
    SmtpMailer mailer(settingsFor(port), kPassword);
    mailer.setTimeouts(5, 10);
    EXPECT_EQ(mailer.sendWithRetry(simpleMessage()).errorNumber, kMailTransient);

    MailMessage missing = simpleMessage();
    missing.attachments = {folder() + QStringLiteral("/ExportRPT/Mayor.xls")};
    const MailResult result = mailer.sendWithRetry(missing);
    EXPECT_EQ(result.errorNumber, kMailAttachmentNotFound);
    EXPECT_TRUE(result.errorText.contains(QStringLiteral("Mayor.xls")));
}

} // namespace
} // namespace zorv::platform
