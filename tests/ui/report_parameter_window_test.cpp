// The report-window pattern on a sample window: the running state and "Interrumpir
// Proceso", the date and account field checks driven by keys, the retry rule around a
// failing step, and Esc.
#include "core/common/scripted_interaction.h"
#include "jet/database.h"
#include "jet/error.h"
#include "ui/report/report_parameter_window.h"
#include "ui/report_fixtures.h"
#include "ui/widgets/account_field.h"
#include "ui/widgets/date_field.h"

#include "core/accounts/chart_of_accounts.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv::ui {
namespace {

using Kind = ScriptedInteraction::Kind;

// A report that walks 1000 records, noting what it saw of the window while running.
class SampleReport : public ReportParameterWindow {
public:
    SampleReport(Interaction& ui, ChartOfAccounts& chart)
        : ReportParameterWindow({u"frmInfMuestra"_s, u"Muestra"_s}, ui) {
        date = addDateField(u"01/01/2024"_s);
        account = addAccountField(chart, nullptr);
        body()->addWidget(date);
        body()->addWidget(account);
    }
    void buildReport() override {
        ++runs;
        frameEnabledWhileRunning =
            runButton()->isEnabled() && runButton()->parentWidget()->isEnabled();
        interruptShown = interruptButton()->isVisible();
        progress().start(1000);
        for (int i = 1; i <= 1000; ++i) {
            if (i == 10) QTimer::singleShot(0, interruptButton(), &QPushButton::click);
            if (!progress().step(i)) return;
            stoppedAt = i;
        }
        progress().finish();
    }

    DateField* date;
    AccountField* account;
    int runs = 0;
    int stoppedAt = 0;
    bool frameEnabledWhileRunning = true;
    bool interruptShown = false;
};

class ParameterWindowTest : public testing::Test {
protected:
    ParameterWindowTest()
        : chart(data.exercise(), ui)
        , window(ui, chart) {
        data.exercise().execute(
            "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('A1', 'Anticipos', 0)");
        test::showActive(window);
    }
    static void type(QWidget* field, const QString& text, Qt::Key key) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, key);
    }
    QStringList messages() const {
        QStringList out;
        for (const auto& e : ui.eventsOf(Kind::Message))
            out << e.text;
        return out;
    }

    test::LedgerExercise data;
    ScriptedInteraction ui;
    ChartOfAccounts chart;
    SampleReport window;
};

TEST_F(ParameterWindowTest, InterruptStopsTheLoopAndTheWindowComesBack) {
    EXPECT_FALSE(window.groupingCheck()->isChecked());
    EXPECT_EQ(window.groupingCheck()->text(), u"Asientos Agrupados"_s);
    QTest::mouseClick(window.runButton(), Qt::LeftButton);
    EXPECT_EQ(window.runs, 1);
    EXPECT_FALSE(window.frameEnabledWhileRunning);
    EXPECT_TRUE(window.interruptShown);
    EXPECT_GE(window.stoppedAt, 9);
    EXPECT_LT(window.stoppedAt, 1000);
    EXPECT_FALSE(window.interruptButton()->isVisible());
    EXPECT_TRUE(window.runButton()->parentWidget()->isEnabled());
    EXPECT_FALSE(window.progress().cancelled());
    EXPECT_FALSE(window.progress().bar()->isVisible());
    EXPECT_FALSE(ui.busy());
}

struct DateCase {
    const char* name;
    const char* typed;
    Qt::Key key;
    const char* shown; // the field afterwards
    bool message;      // "La fecha es incorrecta"
    bool keepsFocus;
};

class DateFieldCheck : public ParameterWindowTest, public testing::WithParamInterface<DateCase> {};

TEST_P(DateFieldCheck, RefusesOrRestores) {
    const DateCase& c = GetParam();
    type(window.date->lineEdit(), QString::fromLatin1(c.typed), c.key);
    EXPECT_EQ(window.date->text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(messages().contains(u"La fecha es incorrecta"_s), c.message);
    EXPECT_EQ(QApplication::focusWidget() == window.date->lineEdit(), c.keepsFocus);
}

INSTANTIATE_TEST_SUITE_P(Cases, DateFieldCheck,
                         testing::Values(DateCase{"valid_enter", "15032024", Qt::Key_Return,
                                                  "15/03/2024", false, false},
                                         DateCase{"impossible_enter", "31022024", Qt::Key_Return,
                                                  "  /  /    ", true, true},
                                         DateCase{"impossible_tab", "31022024", Qt::Key_Tab,
                                                  "01/01/2024", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct AccountCase {
    const char* name;
    const char* typed;
    Qt::Key key;
    const char* shown;
    const char* label;
    const char* message; // "" for none
};

class AccountFieldCheck : public ParameterWindowTest,
                          public testing::WithParamInterface<AccountCase> {};

TEST_P(AccountFieldCheck, LooksTheCodeUpInUpperCase) {
    const AccountCase& c = GetParam();
    type(window.account->lineEdit(), QString::fromLatin1(c.typed), c.key);
    EXPECT_EQ(window.account->text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(window.account->name(), QString::fromLatin1(c.label));
    const QString expected = QString::fromUtf8(c.message);
    EXPECT_EQ(messages(), expected.isEmpty() ? QStringList() : QStringList{expected});
    if (!expected.isEmpty()) {
        EXPECT_EQ(QApplication::focusWidget(), window.account->lineEdit());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccountFieldCheck,
    testing::Values(AccountCase{"known_lower_case_tab", "a1", Qt::Key_Tab, "A1", "Anticipos", ""},
                    AccountCase{"known_enter", "1101", Qt::Key_Return, "1101", "Caja", ""},
                    AccountCase{"unknown_tab", "9999", Qt::Key_Tab, "", "", "La Cuenta no existe"},
                    AccountCase{"unknown_enter", "9999", Qt::Key_Return, "", "",
                                "El código no existe en el plan de cuentas"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParameterWindowTest, ALockedStepIsRetriedSilently) {
    int attempts = 0;
    EXPECT_TRUE(window.withRetry([&] {
        if (++attempts < 3) throw jet::Error(3260, "bloqueada");
    }));
    EXPECT_EQ(attempts, 3);
    EXPECT_TRUE(ui.eventsOf(Kind::Question).empty());
}

TEST_F(ParameterWindowTest, EscClosesTheWindow) {
    window.date->lineEdit()->setFocus();
    QTest::keyClick(window.date->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace zorv::ui
