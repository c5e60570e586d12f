// frmEnviarCorreo against a loopback SMTP server: the exported file arrives with the typed
// texts and the signature, a blank subject asks first, a failure keeps the window open,
// and the password is asked once per run and again only after the server refused it.
#include "ui/mail/mail_window.h"

#include "ui/mail/mail_account_dialog.h"

#include "core/common/scripted_interaction.h"
#include "core/common/user_settings.h"
#include "platform/mail/smtp_mailer.h"
#include "platform/smtp_test_server.h"
#include "support/temp_dir.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace zorv::ui {
namespace {

const QString kUser = QStringLiteral("contador");
const QString kPassword = QStringLiteral("clave-de-correo");

// Each test gets its own temporary folder, loopback server, settings file and export file, so the
// counts of attempts, messages and password prompts start from zero.
class MailWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs after the members are initialized, so m_serverOptions already holds the user;
        // the server refuses any password but kPassword. A port of 0 means it is not listening,
        // and the assertion ends the test before any window is built.
        m_server = std::make_unique<test::SmtpServer>(folder(), m_serverOptions, kPassword);
        ASSERT_GT(m_server->port(), 0);
        m_settings = UserSettings::fromFile(folder() + QStringLiteral("/usuario.ini"));
        platform::saveMailSettings(*m_settings,
                                   {QStringLiteral("127.0.0.1"), m_server->port(),
                                    QStringLiteral("estudio@brandel.com.ar"), kUser, false});
        // The exported file must exist with some content before a window is opened. Its file name,
        // not its full path, is what the first test expects as the attachment name.
        m_export = folder() + QStringLiteral("/Mayor.xls");
        QFile file(m_export);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("contenido exportado") > 0);
    }

    // Converts the filesystem path of the temporary folder to the QString form that Qt file calls
    // and the settings take.
    QString folder() const { return QString::fromStdString(m_dir.path().string()); }

    // Each call builds a new window over the fixture's settings, scripted interaction and password
    // keeper. Because the keeper is shared, one test can open two windows and still see the
    // password asked only once.
    std::unique_ptr<MailWindow> openWindow() {
        auto window =
            std::make_unique<MailWindow>(MailWindowServices{*m_settings, m_ui, m_passwords});
        window->setArchivoAdjunto(m_export);
        window->setMailk(QStringLiteral("cliente@empresa.com.ar"));
        window->show();
        return window;
    }

    // Types the subject and a fixed body, then clicks Send. Any answer to a question raised by the
    // click must already be queued, because the question is asked while the click is handled.
    void fillAndSend(MailWindow& window, const QString& subject) {
        QTest::keyClicks(window.subjectField(), subject);
        QTest::keyClicks(window.messageField(), QStringLiteral("Adjunto el mayor."));
        QTest::mouseClick(window.sendButton(), Qt::LeftButton);
    }

    // Collects the texts of the Message events in the order they were shown, leaving questions
    // out.
    QStringList messages() const {
        QStringList out;
        for (const auto& event : m_ui.eventsOf(ScriptedInteraction::Kind::Message))
            out.append(event.text);
        return out;
    }

    // The folder is declared first, so it is created before the server and the settings use it and
    // removed only after they are destroyed.
    test::TempDir m_dir;
    QStringList m_serverOptions{QStringLiteral("--user"), kUser};
    std::unique_ptr<test::SmtpServer> m_server;
    std::unique_ptr<UserSettings> m_settings;
    QString m_export;
    ScriptedInteraction m_ui;
    int m_asked = 0;
    // The callback reads this value each time it is called, so a test can change it between two
    // clicks to make the next prompt return another password.
    QString m_typedPassword = kPassword;
    // The password callback counts every prompt, checks that it is asked for the configured user,
    // and never returns an empty optional, so a send is never cancelled at the prompt.
    MailPasswordKeeper m_passwords{[this](const QString& user) {
        ++m_asked;
        EXPECT_EQ(user, kUser);
        return std::optional<QString>(m_typedPassword);
    }};
};

TEST_F(MailWindowTest, SendsTheExportWithSignatureAndAsksThePasswordOnce) {
    // Two windows in turn: a successful send accepts the window and hides it, and the second
    // window must reuse the password the first one had accepted.
    for (int n = 0; n < 2; ++n) {
        auto window = openWindow();
        fillAndSend(*window, QStringLiteral("Mayor de marzo"));
        EXPECT_EQ(window->result(), QDialog::Accepted);
        EXPECT_FALSE(window->isVisible());
    }
    // A single prompt over two sends shows that the keeper remembers an accepted password for the
    // rest of the run.
    EXPECT_EQ(m_asked, 1);
    EXPECT_EQ(messages(), QStringList(2, QStringLiteral("El correo se envio con exito")));
    const auto received = m_server->messages();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0][u"subject"].toString(), QStringLiteral("Mayor de marzo"));
    // The body is compared after trimming: the typed text, one blank line, then the signature.
    EXPECT_EQ(received[0][u"body"].toString().trimmed(),
              QStringLiteral("Adjunto el mayor.\n\n") + MailWindow::signature());
    EXPECT_EQ(received[0][u"attachments"].toArray().at(0).toObject()[u"name"].toString(),
              QStringLiteral("Mayor.xls"));
}

// A subject of three spaces counts as blank. Answering No leaves the window open with the typed
// body, and the server is never contacted.
TEST_F(MailWindowTest, BlankSubjectAsksAndNoKeepsTheWindow) {
    auto window = openWindow();
    m_ui.queueAnswer(Answer::No);
    fillAndSend(*window, QStringLiteral("   "));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->messageField()->toPlainText(), QStringLiteral("Adjunto el mayor."));
    EXPECT_EQ(m_server->attempts(), 0);
    const auto questions = m_ui.eventsOf(ScriptedInteraction::Kind::Question);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text,
              QStringLiteral("No ingreso un asunto. ¿Envia el correo sin asunto?"));

    // The subject is not retyped, so the second click asks the same question again; this time the
    // queued Yes lets the message go out.
    m_ui.queueAnswer(Answer::Yes);
    QTest::mouseClick(window->sendButton(), Qt::LeftButton);
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(m_server->messages().size(), 1u);
}

// With a wrong password the send fails with a warning and the window stays open. After the refusal
// the keeper asks again, which raises the prompt count to 2.
TEST_F(MailWindowTest, RefusedPasswordKeepsTheWindowOpenAndIsAskedAgain) {
    m_typedPassword = QStringLiteral("equivocada");
    auto window = openWindow();
    fillAndSend(*window, QStringLiteral("Mayor"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("Se produjo un error al intentar enviar el correo")});
    EXPECT_EQ(m_ui.eventsOf(ScriptedInteraction::Kind::Message)[0].icon, Icon::Warning);

    m_typedPassword = kPassword;
    QTest::mouseClick(window->sendButton(), Qt::LeftButton);
    EXPECT_EQ(m_asked, 2);
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(m_server->messages().size(), 1u);
}

// warning holds the one message expected when the dialog refuses to save; an empty warning means
// the account must be saved.
struct AccountCase {
    const char* name;
    QString server;
    QString sender;
    QString warning; // empty: saved
};

// Lets googletest print the case by its name instead of dumping the bytes of the struct.
void PrintTo(const AccountCase& c, std::ostream* os) {
    *os << c.name;
}

// Each parameter gets a new folder and an empty settings file, so a refused case finds no server
// saved from an earlier case.
class MailAccountTest : public ::testing::TestWithParam<AccountCase> {
protected:
    test::TempDir m_dir;
    std::unique_ptr<UserSettings> m_settings =
        UserSettings::fromFile(QString::fromStdString(m_dir.file("usuario.ini")));
    ScriptedInteraction m_ui;
};

// The account is saved only whole: a server and a sender address; what is missing is
// named and gets the focus.
TEST_P(MailAccountTest, SavesAWholeAccountOnly) {
    const AccountCase& c = GetParam();
    MailAccountDialog dialog(*m_settings, m_ui);
    dialog.show();
    dialog.serverField()->setText(c.server);
    dialog.portField()->setValue(587);
    dialog.senderField()->setText(c.sender);
    dialog.userField()->setText(QStringLiteral("contador"));
    dialog.tlsField()->setChecked(true);
    // Return in the user field submits the dialog, exactly as the user would.
    QTest::keyClick(dialog.userField(), Qt::Key_Return);

    // Reads back what was actually persisted in the settings, not what the dialog fields hold.
    const platform::MailSettings saved = platform::loadMailSettings(*m_settings);
    if (c.warning.isEmpty()) {
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(saved.server, c.server);
        EXPECT_EQ(saved.port, 587);
        EXPECT_EQ(saved.sender, c.sender);
        EXPECT_EQ(saved.user, QStringLiteral("contador"));
        EXPECT_TRUE(saved.useTls);
        return;
    }
    EXPECT_TRUE(dialog.isVisible());
    // On a refusal nothing is written, so the server loaded from the fresh file is still empty.
    EXPECT_TRUE(saved.server.isEmpty());
    const auto messages = m_ui.eventsOf(ScriptedInteraction::Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, c.warning);
    // Focus goes to the first missing field: the server field when the server is blank, otherwise
    // the sender field.
    QWidget* expectedFocus =
        c.server.isEmpty() ? static_cast<QWidget*>(dialog.serverField()) : dialog.senderField();
    EXPECT_EQ(dialog.focusWidget(), expectedFocus);
}

// The name lambda turns each case's name into the test name suffix, for example
// SavesAWholeAccountOnly/NoServer.
INSTANTIATE_TEST_SUITE_P(
    Cases, MailAccountTest,
    ::testing::Values(AccountCase{"Whole",
                                  QStringLiteral("smtp.estudio.com.ar"),
                                  QStringLiteral("estudio@brandel.com.ar"),
                                  {}},
                      AccountCase{"NoServer",
                                  {},
                                  QStringLiteral("estudio@brandel.com.ar"),
                                  QStringLiteral("Ingrese el servidor de correo.")},
                      AccountCase{"SenderNotAnAddress", QStringLiteral("smtp.estudio.com.ar"),
                                  QStringLiteral("estudio"),
                                  QStringLiteral("La dirección del remitente es incorrecta.")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorv::ui
