// The small windows of the shell: the wait window's keys, the about window, and the
// message boxes and progress of the Qt interaction.
#include "ui/shell/about_window.h"
#include "ui/shell/qt_interaction.h"
#include "ui/shell/wait_window.h"
#include "ui/ui_fixtures.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace zorv::ui {
namespace {

struct WaitKeyCase {
    const char* name;
    bool exitOnEsc;
    Qt::Key key;
    bool staysOpen;
    QString secondLine;
};

void PrintTo(const WaitKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class WaitWindowKeys : public ::testing::TestWithParam<WaitKeyCase> {};

TEST_P(WaitWindowKeys, EscClosesOnlyWhenAskedAndOtherKeysPromptForIt) {
    const WaitKeyCase& c = GetParam();
    WaitWindow window;
    window.setExitOnEsc(c.exitOnEsc);
    window.showNow();
    window.setMessage(QStringLiteral("Procesando..."));

    QTest::keyClick(&window, c.key);

    EXPECT_EQ(window.isVisible(), c.staysOpen);
    EXPECT_EQ(window.secondLine(), c.secondLine);
    EXPECT_EQ(window.message(), QStringLiteral("Procesando..."));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaitWindowKeys,
    ::testing::Values(WaitKeyCase{"EscCloses", true, Qt::Key_Escape, false, {}},
                      WaitKeyCase{"OtherKeyPrompts", true, Qt::Key_X, true,
                                  QStringLiteral("Pulse ESC para continuar...")},
                      WaitKeyCase{"EnterPrompts", true, Qt::Key_Return, true,
                                  QStringLiteral("Pulse ESC para continuar...")},
                      WaitKeyCase{"EscIgnoredWhenOff", false, Qt::Key_Escape, true, {}},
                      WaitKeyCase{"OtherKeyIgnoredWhenOff", false, Qt::Key_X, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaitWindowTest, IsFramelessWithoutTaskBarEntryAndHidesItsProgressBar) {
    WaitWindow window;
    window.showNow();
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.windowType(), Qt::Tool);
    EXPECT_FALSE(window.progressBar()->isVisible());
    auto* message = window.findChild<QLabel*>(QStringLiteral("lblMensaje"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->font().bold());
    EXPECT_EQ(message->alignment(), Qt::AlignCenter);
    EXPECT_FALSE(window.findChild<QLabel*>(QStringLiteral("lblMensaje2"))->font().bold());
}

TEST(AboutWindowTest, ShowsTitleAndVersionAndClosesWithEnterOrEsc) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        AboutWindow window(QStringLiteral("Zorv Contabilidad"));
        window.show();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Acerca de Zorv Contabilidad"));
        auto* title = window.findChild<QLabel*>(QStringLiteral("lblTitle"));
        EXPECT_EQ(title->text(), QStringLiteral("Zorv Contabilidad"));
        EXPECT_TRUE(title->font().bold());
        EXPECT_GT(title->font().pointSizeF(), window.font().pointSizeF());
        const QString version = window.findChild<QLabel*>(QStringLiteral("lblVersion"))->text();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Versión \\d+\\.\\d+\\.\\d+$"))
                        .match(version)
                        .hasMatch())
            << version.toStdString();
        const auto buttons = window.findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons[0]->text(), QStringLiteral("Aceptar"));

        QTest::keyClick(&window, key);
        EXPECT_FALSE(window.isVisible());
    }
}

// What a question box offers: the Spanish texts of its buttons (their order is the
// platform's), the button Enter presses, and the answer a click gives.
struct QuestionCase {
    const char* name;
    Buttons buttons;
    Icon icon;
    QStringList texts;
    QString defaultText;
    QString clicked;
    Answer expected;
    QMessageBox::Icon expectedIcon;
};

void PrintTo(const QuestionCase& c, std::ostream* os) {
    *os << c.name;
}

class QtInteractionQuestions : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(QtInteractionQuestions, SpanishButtonsAndTheAnswerClicked) {
    const QuestionCase& c = GetParam();
    QtInteraction ui(QStringLiteral("Zorv Contabilidad"));
    QStringList seen;
    QString byDefault;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    test::WhenDialogOpens<QMessageBox> driver([&](QMessageBox* box) {
        for (QAbstractButton* button : box->buttons())
            seen << button->text();
        byDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
        title = box->windowTitle();
        icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            if (button->text() == c.clicked) button->click();
    });

    const Answer answer = ui.ask(QStringLiteral("¿Seguro?"), c.buttons, c.icon);

    seen.sort();
    QStringList expectedTexts = c.texts;
    expectedTexts.sort();
    EXPECT_EQ(seen, expectedTexts);
    EXPECT_EQ(byDefault, c.defaultText);
    EXPECT_EQ(title, QStringLiteral("Zorv Contabilidad"));
    EXPECT_EQ(answer, c.expected);
    EXPECT_EQ(icon, c.expectedIcon);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QtInteractionQuestions,
    ::testing::Values(QuestionCase{"ConfirmationDefaultsToNo",
                                   Buttons::YesNo,
                                   Icon::Question,
                                   {QStringLiteral("Sí"), QStringLiteral("No")},
                                   QStringLiteral("No"),
                                   QStringLiteral("Sí"),
                                   Answer::Yes,
                                   QMessageBox::Question},
                      QuestionCase{"InformationQuestionDefaultsToYes",
                                   Buttons::YesNo,
                                   Icon::Information,
                                   {QStringLiteral("Sí"), QStringLiteral("No")},
                                   QStringLiteral("Sí"),
                                   QStringLiteral("No"),
                                   Answer::No,
                                   QMessageBox::Information},
                      QuestionCase{"RetryCancel",
                                   Buttons::RetryCancel,
                                   Icon::Warning,
                                   {QStringLiteral("Reintentar"), QStringLiteral("Cancelar")},
                                   QStringLiteral("Reintentar"),
                                   QStringLiteral("Cancelar"),
                                   Answer::Cancel,
                                   QMessageBox::Warning},
                      QuestionCase{"Message",
                                   Buttons::Ok,
                                   Icon::Error,
                                   {QStringLiteral("Aceptar")},
                                   QStringLiteral("Aceptar"),
                                   QStringLiteral("Aceptar"),
                                   Answer::Ok,
                                   QMessageBox::Critical}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QtInteractionTest, WaitWindowShowsTheTextAndCloses) {
    QtInteraction ui(QStringLiteral("Zorv Contabilidad"));
    ui.showWait(QStringLiteral("Abriendo Base de Datos..."));
    EXPECT_TRUE(ui.waitWindow().isVisible());
    EXPECT_EQ(ui.waitWindow().message(), QStringLiteral("Abriendo Base de Datos..."));
    ui.hideWait();
    EXPECT_FALSE(ui.waitWindow().isVisible());
}

TEST(QtInteractionTest, ProgressDrivesTheBarAndStopsWhenCancelled) {
    QtInteraction ui(QStringLiteral("Zorv Contabilidad"));
    QProgressBar bar;
    bar.setVisible(false);
    ui.progress().setBar(&bar);

    ui.progress().start(200);
    EXPECT_FALSE(bar.isHidden());
    EXPECT_EQ(bar.maximum(), 200);
    EXPECT_TRUE(ui.progress().step(50));
    EXPECT_EQ(bar.value(), 50);
    ui.progress().cancel();
    EXPECT_FALSE(ui.progress().step(60));
    EXPECT_TRUE(ui.progress().cancelled());
    ui.progress().finish();
    EXPECT_TRUE(bar.isHidden());

    ui.progress().start(10); // a new run starts uncancelled
    EXPECT_TRUE(ui.progress().step(1));
}

TEST(QtInteractionTest, BusyPointerIsBalanced) {
    QtInteraction ui(QStringLiteral("Zorv Contabilidad"));
    ui.setBusy(true);
    ui.setBusy(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui.setBusy(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace zorv::ui
