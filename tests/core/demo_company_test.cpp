// The demo company: its year as data (every entry balanced and in 2024, about 130 of them)
// and made in a fresh exercise through the services, where the book check finds nothing,
// the trial balance sums to zero and the closing inventory leaves a positive cost of sales.
#include "core/common/scripted_interaction.h"
#include "core/db/exercise_schema.h"
#include "core/db/options.h"
#include "core/demo/demo_company.h"
#include "core/demo/demo_journal.h"
#include "core/journal/book_check.h"
#include "core/options/company_heading.h"
#include "manager_fixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

TEST(DemoJournal, EveryEntryBalancesAndLiesInTheYear) {
    const std::vector<demo::DemoEntry> entries = demo::demoJournal();
    EXPECT_GE(entries.size(), 120u);
    EXPECT_LE(entries.size(), 145u);
    EXPECT_EQ(entries.front().number, 1);
    for (const demo::DemoEntry& e : entries) {
        demo::Cents debit = 0, credit = 0;
        for (const demo::DemoLine& l : e.lines) {
            EXPECT_TRUE((l.debit > 0) != (l.credit > 0)) << e.description.toStdString();
            debit += l.debit;
            credit += l.credit;
        }
        EXPECT_EQ(debit, credit) << e.description.toStdString();
        EXPECT_EQ(e.date.year(), demo::kDemoYear) << e.description.toStdString();
        EXPECT_GE(e.lines.size(), 2u) << e.description.toStdString();
    }
    const auto years = demo::demoIndices();
    ASSERT_EQ(years.size(), 2u);
    EXPECT_LT(years[0].months[0], years[1].months[11]);
}

class DemoCompanyTest : public testing::Test {
protected:
    DemoCompanyTest()
        : db(createExerciseDatabase(test::qPath(dir.file("Demo.mdb")), test::qPassword())) {}

    test::TempDir dir;
    std::unique_ptr<jet::Database> db;
    ScriptedInteraction ui;
};

TEST_F(DemoCompanyTest, MakesRealBooksThatTheBookCheckPasses) {
    int entries = 0;
    const std::optional<QString> problem = fillDemoCompany(*db, ui, &entries);
    ASSERT_FALSE(problem) << problem->toStdString();
    EXPECT_EQ(entries, int(demo::demoJournal().size()));
    EXPECT_TRUE(ui.eventsOf(ScriptedInteraction::Kind::Message).empty());
    EXPECT_TRUE(checkBook(*db).empty());

    auto value = [&](const std::string& sql) {
        jet::Cursor c = db->query(sql);
        return c.next() ? c.value(0).toText() : std::string("(nada)");
    };
    EXPECT_EQ(value("SELECT Count(*) FROM Asientos"), std::to_string(entries));
    EXPECT_EQ(value("SELECT Sum(Debe) - Sum(Haber) FROM Asientos_Items"), "0");
    EXPECT_EQ(
        value("SELECT Count(*) FROM Asientos WHERE Fecha < #01/01/2024# OR Fecha > #12/31/2024#"),
        "0");
    // Cost of sales is positive once December's closing inventory is booked.
    EXPECT_EQ(value("SELECT IIf(Sum(Debe - Haber) > 0, 'positivo', 'no') FROM Asientos_Items "
                    "WHERE Cuenta = '51001'"),
              "positivo");
    EXPECT_EQ(value("SELECT Count(*) FROM Indices"), "2");
    EXPECT_EQ(value("SELECT Count(*) FROM Modelos WHERE Codigo = 'FC'"), "3");
    EXPECT_EQ(companyHeading(*db, u"DistribuidoraDemo2024"_s),
              u"Distribuidora Demo S.R.L. - C.U.I.T. 30-71234567-1"_s);
    EXPECT_EQ(readOption(*db, u"REI"_s), u"63001"_s);
}

TEST_F(DemoCompanyTest, AFailureLeavesNothingBehind) {
    // An account the model chart also brings: the chart is refused, nothing is written.
    db->execute("INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1', 'Otra', 0)");
    const std::optional<QString> problem = fillDemoCompany(*db, ui);
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->startsWith(u"Cuenta 1: "_s)) << problem->toStdString();
    jet::Cursor c = db->query("SELECT Count(*) FROM PlanCuentas");
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(0).toText(), "1");
    jet::Cursor types = db->query("SELECT Count(*) FROM TipoComp");
    ASSERT_TRUE(types.next());
    EXPECT_EQ(types.value(0).toText(), "0");
}

} // namespace
} // namespace zorv
