// A loopback SMTP server for tests (tests/platform/smtp_server.py on Debian's aiosmtpd),
// started on a free port and stopped with the test. It writes what it received as JSON
// and attachment files into a mailbox folder and logs every RCPT attempt.
#pragma once

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <vector>

namespace zorv::test {

// The loopback server of tests/platform/smtp_server.py, stopped with the test.
class SmtpServer {
public:
    // `options`: "--user NAME", "--fail-rcpt N" (answer 451 to the first N RCPT), "--reject
    // ADDRESS" (answer 550 to it). The password goes through the environment, never a file.
    SmtpServer(const QString& folder, const QStringList& options, const QString& password) {
        m_maildir = folder + QStringLiteral("/buzon");
        QDir().mkpath(m_maildir);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SMTP_TEST_PASSWORD"), password);
        m_process.setProcessEnvironment(env);
        m_process.setStandardErrorFile(folder + QStringLiteral("/servidor.log"));
        m_process.start(
            QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral(ZORV_SOURCE_DIR "/tests/platform/smtp_server.py"),
                        m_maildir} +
                options);
        if (m_process.waitForReadyRead(30000)) m_port = m_process.readLine().trimmed().toInt();
    }
    ~SmtpServer() { stop(); }
    void stop() {
        m_process.kill();
        m_process.waitForFinished(10000);
    }

    int port() const { return m_port; }
    QString maildir() const { return m_maildir; }
    int attempts() const {
        QFile log(m_maildir + QStringLiteral("/attempts.log"));
        return log.open(QIODevice::ReadOnly) ? int(log.readAll().count('\n')) : 0;
    }
    std::vector<QJsonObject> messages() const {
        std::vector<QJsonObject> out;
        for (int n = 1;; ++n) {
            QFile file(m_maildir + QStringLiteral("/%1.json").arg(n));
            if (!file.open(QIODevice::ReadOnly)) return out;
            out.push_back(QJsonDocument::fromJson(file.readAll()).object());
        }
    }

private:
    QProcess m_process;
    QString m_maildir;
    int m_port = 0;
};

} // namespace zorv::test
