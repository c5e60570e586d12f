// The chart's rules on a real exercise: what a save writes, every refusal with its Spanish
// message and field (and that it changes nothing), the movement checks, deletion with its
// question, and the retry question when another user holds the table.
#include "accounts_fixtures.h"
#include "core/accounts/chart_of_accounts.h"
#include "core/common/scripted_interaction.h"
#include "db_fixtures.h"
#include "printers.h"
#include "support/fault_vfs.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

using test::rows;

// Every chart column in a fixed order. A refusal is checked by comparing this query before and
// after.
const std::string kChartRows =
    "SELECT Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste FROM PlanCuentas ORDER BY Numero";

// A small chart with one account that has journal lines (1101) and one with a missing flag.
class ChartTest : public testing::Test {
protected:
    void SetUp() override {
        // Tree 1 > 11 > {1101, 1102}, plus account 9, whose grouping flag is left unset. Entry 2
        // gives 1101 a debit line and 1102 a credit line.
        test::ChartBuilder{}
            .grouping("1", "Activo")
            .grouping("11", "Caja y Bancos", "1")
            .postable("1101", "Caja", "11")
            .postable("1102", "Banco Nación", "11")
            .unflagged("9", "Sin marca")
            .insertInto(*db);
        test::EntryBuilder{}.number(2).debit("1101", 100).credit("1102", 100).insertInto(*db);
    }
    Account account(QString code, QString parent = {}, bool grouping = false) {
        return {std::move(code),    u"Nueva"_s,        grouping,
                AccountKind::Other, std::move(parent), AdjustmentClass::None};
    }

    // Members are built in declaration order. The database comes from dir, and chart refers to
    // both db and ui, so this order matters.
    test::TempDir dir;
    std::unique_ptr<jet::Database> db = test::freshExercise(dir);
    ScriptedInteraction ui;
    ChartOfAccounts chart{*db, ui};
};

TEST_F(ChartTest, AddWritesEveryColumnWithTheCodeAsTyped) {
    // The code keeps its dots, dash and trailing space. The expected row shows IMPUTABLE 0 for
    // postable, Sumariza 11 for the parent, Tipo 2 for Financial and TipoAjuste 1 for ByIndices.
    const Account a{u"1.1-03 "_s, u"Cheques de terceros"_s,  false, AccountKind::Financial,
                    u"11"_s,      AdjustmentClass::ByIndices};
    ASSERT_TRUE(chart.save(a, SaveMode::Add).ok());
    EXPECT_EQ(rows(*db, "SELECT Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste FROM "
                        "PlanCuentas WHERE Tipo = 2"),
              std::vector<std::string>{"1.1-03 |Cheques de terceros|0|11|2|1"});
    const auto found = chart.find(u"1.1-03 "_s);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, u"Cheques de terceros"_s);
    EXPECT_EQ(found->kind, AccountKind::Financial);
    EXPECT_EQ(found->adjustment, AdjustmentClass::ByIndices);
    // A successful add raises no message or question.
    EXPECT_TRUE(ui.events().empty());
}

TEST_F(ChartTest, ModifyKeepsTheStoredCodeAndMayRenameAnAccountWithLines) {
    // 1101 has journal lines but can still be renamed and moved under '1'. Only a switch to
    // grouping is checked against lines.
    Account a = *chart.find(u"1101"_s);
    a.code = u"1101"_s;
    a.name = u"Caja chica"_s;
    a.parent = u"1"_s;
    ASSERT_TRUE(chart.save(a, SaveMode::Modify).ok());
    test::ChartBuilder{}.grouping("AB", "Letras").insertInto(*db);
    // The lookup with "ab" finds the row stored as "AB". Saving with "ab" leaves the stored code
    // "AB", as the expected row shows. Its empty parent is written as an empty Sumariza.
    Account letters = *chart.find(u"ab"_s);
    letters.code = u"ab"_s;
    letters.kind = AccountKind::Result;
    ASSERT_TRUE(chart.save(letters, SaveMode::Modify).ok());
    EXPECT_EQ(rows(*db, "SELECT Numero, Nombre, Sumariza, Tipo FROM PlanCuentas WHERE Numero "
                        "IN ('1101', 'AB') ORDER BY Numero"),
              (std::vector<std::string>{"1101|Caja chica|1|0", "AB|Letras||1"}));
}

TEST_F(ChartTest, FindReadsMissingValuesAsTheFirstEntryOfTheirList) {
    // A row with only a code: every other column is missing.
    db->execute("INSERT INTO PlanCuentas (Numero) VALUES ('7')");
    const auto found = chart.find(u"7"_s);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, QString());
    EXPECT_FALSE(found->grouping);
    EXPECT_EQ(found->kind, AccountKind::Other);
    EXPECT_EQ(found->adjustment, AdjustmentClass::None);
    EXPECT_EQ(found->parent, QString());
    // nameOf returns an empty optional for an unknown code, just as find does.
    EXPECT_FALSE(chart.find(u"8"_s));
    EXPECT_EQ(chart.nameOf(u"1102"_s), u"Banco Nación"_s);
    EXPECT_FALSE(chart.nameOf(u"1103"_s));
}

// One refused or blank save. field and icon are compared only when status is Refused.
struct Refusal {
    const char* name;
    Account account;
    SaveMode mode;
    MaintenanceStatus status;
    ChartField field;
    QString message;
    Icon icon;
};

class ChartRefusals : public ChartTest, public testing::WithParamInterface<Refusal> {};

TEST_P(ChartRefusals, ChangeNothing) {
    const Refusal& c = GetParam();
    const auto before = rows(*db, kChartRows);
    const AccountResult result = chart.save(c.account, c.mode);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.message, c.message);
    if (c.status == MaintenanceStatus::Refused) {
        EXPECT_EQ(result.field, c.field);
        EXPECT_EQ(result.icon, c.icon);
    }
    EXPECT_EQ(rows(*db, kChartRows), before);
}

// A one-letter default name keeps every case clear of the name-length limit except the one that
// tests it.
Account make(QString code, QString parent = {}, bool grouping = false, QString name = u"X"_s) {
    return {std::move(code),    std::move(name),   grouping,
            AccountKind::Other, std::move(parent), AdjustmentClass::None};
}

const QString kUnknown = u"El código no existe en el plan de cuentas"_s;
// %1 is filled with the column that is too short: Numero or Nombre.
const QString kTooLong = u"El campo '%1' es demasiado pequeño para aceptar la cantidad de datos "
                         u"que intentó agregar. Intente insertar o pegar menos datos."_s;

INSTANTIATE_TEST_SUITE_P(
    Save, ChartRefusals,
    testing::Values(
        Refusal{"PostableParent", make(u"1103"_s, u"1101"_s), SaveMode::Add,
                MaintenanceStatus::Refused, ChartField::Parent,
                u"La Cuenta 1101 debe ser una cuenta agrupadora"_s, Icon::Warning},
        Refusal{"UnknownParent", make(u"1103"_s, u"12"_s), SaveMode::Add,
                MaintenanceStatus::Refused, ChartField::Parent, kUnknown, Icon::Warning},
        Refusal{"ParentBeforeBlankCode", make(u"  "_s, u"12"_s), SaveMode::Add,
                MaintenanceStatus::Refused, ChartField::Parent, kUnknown, Icon::Warning},
        Refusal{"BlankCode",
                make(u"   "_s, u"11"_s),
                SaveMode::Add,
                MaintenanceStatus::Blank,
                ChartField::Code,
                {},
                Icon::None},
        Refusal{"CodeTooLong", make(u"123456789"_s), SaveMode::Add, MaintenanceStatus::Refused,
                ChartField::Code, kTooLong.arg(u"Numero"_s), Icon::Warning},
        Refusal{"NameTooLong", make(u"1103"_s, {}, false, QString(41, u'a')), SaveMode::Add,
                MaintenanceStatus::Refused, ChartField::Name, kTooLong.arg(u"Nombre"_s),
                Icon::Warning},
        Refusal{"AddExistingInOtherCase", make(u"11"_s), SaveMode::Add, MaintenanceStatus::Refused,
                ChartField::Code, u"El código ya existe en el plan de cuentas"_s, Icon::Warning},
        Refusal{"ModifyGone", make(u"1199"_s), SaveMode::Modify, MaintenanceStatus::Refused,
                ChartField::Code, kUnknown, Icon::None},
        Refusal{"GroupingWithLines", make(u"1101"_s, u"11"_s, true), SaveMode::Modify,
                MaintenanceStatus::Refused, ChartField::Grouping,
                u"La cuenta tiene asientos cargados"_s, Icon::Warning},
        Refusal{"PostableWithChildren", make(u"11"_s, u"1"_s, false), SaveMode::Modify,
                MaintenanceStatus::Refused, ChartField::Grouping,
                u"La cuenta agrupa 2 cuentas. Debe ser una cuenta agrupadora."_s, Icon::Warning},
        // A loop in the tree leaves the reports built on it nothing to sum.
        Refusal{"OwnParent", make(u"11"_s, u"11"_s, true), SaveMode::Modify,
                MaintenanceStatus::Refused, ChartField::Parent,
                u"La Cuenta 11 no puede sumarizar en 11: es la misma cuenta o una de sus "
                u"subcuentas"_s,
                Icon::Warning},
        Refusal{"ParentIsADescendant", make(u"1"_s, u"11"_s, true), SaveMode::Modify,
                MaintenanceStatus::Refused, ChartField::Parent,
                u"La Cuenta 1 no puede sumarizar en 11: es la misma cuenta o una de sus "
                u"subcuentas"_s,
                Icon::Warning}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// Account 9 has no grouping flag, yet it is accepted as a parent and written to Sumariza.
TEST_F(ChartTest, ParentWithAMissingFlagPasses) {
    ASSERT_TRUE(chart.save(make(u"91"_s, u"9"_s), SaveMode::Add).ok());
    EXPECT_EQ(rows(*db, "SELECT Sumariza FROM PlanCuentas WHERE Numero = '91'"),
              std::vector<std::string>{"9"});
}

TEST_F(ChartTest, MovementsAreLookedUpByTheTrimmedCodeOnDebitOrCredit) {
    // The trailing space is trimmed before lines are looked up.
    EXPECT_EQ(chart.checkGrouping(u"1101 "_s).message, u"La cuenta tiene asientos cargados"_s);
    EXPECT_EQ(chart.checkGrouping(u"1101 "_s).field, ChartField::Grouping);
    EXPECT_TRUE(chart.hasMovements(u"1102"_s)); // credit lines only
    // Code 12 is not in the chart and has no lines, so it may become a grouping account.
    EXPECT_TRUE(chart.checkGrouping(u"12"_s).ok());
    // Only a change to grouping is checked: an account that already groups keeps saving
    // after lines reach it, and a new code that lines already use cannot start as one.
    ASSERT_TRUE(chart.save(make(u"5101"_s, {}, true), SaveMode::Add).ok());
    // The new entry gives lines to 5101, already grouping, and to 5103, which is not yet in the
    // chart.
    test::EntryBuilder{}.number(3).debit("5101", 1).credit("5103", 1).insertInto(*db);
    EXPECT_TRUE(chart.save(make(u"5101"_s, {}, true), SaveMode::Modify).ok());
    EXPECT_EQ(chart.save(make(u"5103"_s, {}, true), SaveMode::Add).field, ChartField::Grouping);
    // The refused add of 5103 leaves nothing behind.
    EXPECT_FALSE(chart.find(u"5103"_s));
}

// One deletion case. left is compared with the chart's codes afterwards.
struct Removal {
    const char* name;
    QString code;
    std::optional<Answer> answer; // nothing: the caller has the user's word
    MaintenanceStatus status;
    QString message;
    std::vector<std::string> left; // codes still in the chart
};

class ChartRemovals : public ChartTest, public testing::WithParamInterface<Removal> {};

TEST_P(ChartRemovals, AskFirstAndKeepAccountsWithLinesOrChildren) {
    const Removal& c = GetParam();
    if (c.answer) ui.queueAnswer(*c.answer);
    // With no answer queued the call passes Given and no question is expected. With an answer it
    // passes Ask and exactly one question is expected.
    const AccountResult result =
        chart.remove(c.code, c.answer ? Confirmation::Ask : Confirmation::Given);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(test::column(*db, "SELECT Numero FROM PlanCuentas ORDER BY Numero"), c.left);
    const auto questions = ui.eventsOf(ScriptedInteraction::Kind::Question);
    ASSERT_EQ(questions.size(), c.answer ? 1u : 0u);
    if (c.answer) {
        EXPECT_EQ(questions[0].text, u"¿ Desea eliminar la cuenta contable ?"_s);
        EXPECT_EQ(questions[0].buttons, Buttons::YesNo);
        EXPECT_EQ(questions[0].icon, Icon::Question);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Delete, ChartRemovals,
    testing::Values(Removal{"AnsweredNo",
                            u"9"_s,
                            Answer::No,
                            MaintenanceStatus::Declined,
                            {},
                            {"1", "11", "1101", "1102", "9"}},
                    Removal{"WithLines",
                            u"1101"_s,
                            Answer::Yes,
                            MaintenanceStatus::Refused,
                            u"La cuenta tiene movimientos. No puede eliminarse."_s,
                            {"1", "11", "1101", "1102", "9"}},
                    // Its children would sum into an account that is not there.
                    Removal{"GroupingWithChildren",
                            u"11"_s,
                            Answer::Yes,
                            MaintenanceStatus::Refused,
                            u"La cuenta agrupa 2 cuentas. No puede eliminarse: cambie antes la "
                            u"cuenta agrupadora de esas cuentas."_s,
                            {"1", "11", "1101", "1102", "9"}},
                    Removal{"GroupingWithOneChild",
                            u"1"_s,
                            std::nullopt,
                            MaintenanceStatus::Refused,
                            u"La cuenta agrupa 1 cuenta. No puede eliminarse: cambie antes la "
                            u"cuenta agrupadora de esas cuentas."_s,
                            {"1", "11", "1101", "1102", "9"}},
                    Removal{"ConfirmedBeforehand",
                            u"9"_s,
                            std::nullopt,
                            MaintenanceStatus::Done,
                            {},
                            {"1", "11", "1101", "1102"}},
                    Removal{"Gone",
                            u"77"_s,
                            Answer::Yes,
                            MaintenanceStatus::Refused,
                            kUnknown,
                            {"1", "11", "1101", "1102", "9"}}),
    [](const testing::TestParamInfo<Removal>& info) { return std::string(info.param.name); });

TEST_F(ChartTest, ListIsInPlainTextOrderOfTheCode) {
    // Codes are compared as text, not as numbers. "1999" sorts before "2" and "9" comes last.
    test::ChartBuilder{}
        .postable("10", "a")
        .postable("1999", "b")
        .postable("2", "c")
        .postable("20", "d")
        .insertInto(*db);
    QStringList codes;
    for (const Account& a : chart.list())
        codes << a.code;
    EXPECT_EQ(codes, (QStringList{u"1"_s, u"10"_s, u"11"_s, u"1101"_s, u"1102"_s, u"1999"_s, u"2"_s,
                                  u"20"_s, u"9"_s}));
}

// A write that fails once, on a clock where every look takes six seconds: the user is asked
// at once; Cancel leaves the chart as it was, Retry writes.
class ChartRetry : public testing::TestWithParam<Answer> {};

TEST_P(ChartRetry, QuestionDecidesWhetherTheAccountIsWritten) {
    // The fault layer goes in before any open, so the reopened database can use it by name.
    test::FaultVfs::install();
    test::TempDir dir;
    // The exercise is created and closed, then reopened through the fault layer below.
    test::freshExercise(dir).reset();
    auto db = jet::Database::open(
        dir.file("Nueva.mdb"), {.password = test::fixturePassword(), .vfs = test::FaultVfs::kName});
    ScriptedInteraction ui;
    ui.queueAnswer(GetParam());
    auto now = std::chrono::steady_clock::now();
    // Every call to the clock moves time forward six seconds. The test comment above says this is
    // why the question comes at once.
    ChartOfAccounts chart(*db, ui, [&now] { return now += std::chrono::seconds(6); });
    // Clearing the fault state before arming it keeps the work of the open from counting toward
    // failAfter.
    test::FaultVfs::reset();
    test::FaultVfs::failAfter(1);
    const AccountResult result = chart.save(make(u"12"_s), SaveMode::Add);
    // The fault state is cleared after the save, so the find below reads the file without faults.
    test::FaultVfs::reset();
    const bool retried = GetParam() == Answer::Retry;
    EXPECT_EQ(result.status, retried ? MaintenanceStatus::Done : MaintenanceStatus::Cancelled);
    const auto questions = ui.eventsOf(ScriptedInteraction::Kind::Question);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].text.startsWith(u"Se ha producido el error "_s));
    EXPECT_EQ(questions[0].buttons, Buttons::RetryCancel);
    // Cancel leaves code 12 out of the chart, and Retry writes it.
    EXPECT_EQ(chart.find(u"12"_s).has_value(), retried);
}

INSTANTIATE_TEST_SUITE_P(Answers, ChartRetry, testing::Values(Answer::Cancel, Answer::Retry),
                         [](const testing::TestParamInfo<Answer>& info) {
                             // Gives each case a readable name in the test list.
                             return info.param == Answer::Retry ? "Retry" : "Cancel";
                         });

} // namespace
} // namespace zorv
