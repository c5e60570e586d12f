// Grouping entries on a July–June exercise: which entries a run collects and links, the
// months of the monthly run (29 February included), refusals that leave every entry free,
// a second run that finds nothing, and the deletion that frees members without deleting them.
#include "core/common/formats.h"
#include "core/journal/grouping_entries.h"
#include "journal_fixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

using test::dateOf;
using test::JournalEntry;
using Status = GroupingOutcome::Status;

// Sales ("FV") summarised by the grouping type "VA" whose template is D Caja / H Ventas /
// H IVA, on an exercise from 01/07/2023 to 30/06/2024.
class GroupingBook : public test::JournalFixture {
public:
    // Runs after the base fixture's seed. The Jet literals are month first, so #06/30/2024# is 30
    // June and the exercise becomes July 2023 to June 2024. VA names FV as the type it collects
    // (AsientoAgrupa). Its template lines use DH 0 for the debit side and 1 for the credit side.
    GroupingBook() {
        for (const char* sql : {
                 "UPDATE Opciones SET EjerFecha1 = #07/01/2023#, EjerFecha2 = #06/30/2024#",
                 "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('2102', 'IVA', 0)",
                 "INSERT INTO TipoComp (Codigo, Nombre, Agrupa) VALUES ('FV', 'Venta', 'N')",
                 "INSERT INTO TipoComp (Codigo, Nombre, Agrupa, AsientoAgrupa) "
                 "VALUES ('VA', 'Ventas agrupadas', 'S', 'FV')",
                 "INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('VA', '1101', 0)",
                 "INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('VA', '4101', 1)",
                 "INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('VA', '2102', 1)",
             })
            db().execute(sql);
    }

    // D Caja net+vat / H Ventas net / H IVA vat, of type `type`.
    qint64 sale(const char* date, int net, int vat = 0, const char* type = "FV", qint64 n = 0) {
        // A number of 0 lets the store assign one, and save returns it. Net 100 and vat 21 give D
        // 1101 121 / H 4101 100 / H 2102 21.
        JournalEntry e =
            JournalEntry{}.number(n).on(QString::fromLatin1(date)).type(QString::fromLatin1(type));
        e.debit(u"1101"_s, QString::number(net + vat)).credit(u"4101"_s, QString::number(net));
        // With no vat the entry has just two lines, which is how the June and purchase sales stay
        // without IVA.
        if (vat) e.credit(u"2102"_s, QString::number(vat));
        return save(e);
    }
    // A new service each call over the same database and ui, with the fixed today, so no state
    // survives between runs except what is in the tables.
    GroupingEntries service() { return GroupingEntries(db(), ui, test::fixtureToday); }
    // Passes no type, so every grouping type is run. The four values are the period's first and
    // last day, the grouping entry's date and its detail.
    GroupingOutcome generate(const char* from, const char* to, const char* date) {
        return service().generate({dateOf(from), dateOf(to), dateOf(date), u"Marzo"_s});
    }
    // "grouping|member" for every linked entry, and the grouping entries' lines.
    std::vector<std::string> links() {
        // Ordered by the member's number, so the expected vectors list members in ascending order.
        return rows("SELECT IdAgrupado, Asiento FROM Asientos WHERE IdAgrupado > 0 "
                    "ORDER BY Asiento");
    }
    // ORDER BY ID gives insertion order, which is the template order Caja, Ventas, IVA.
    std::vector<std::string> linesOf(qint64 entry) {
        return rows("SELECT Cuenta, Debe, Haber FROM Asientos_Items WHERE Asiento = " +
                    std::to_string(entry) + " ORDER BY ID");
    }
    qint64 entries() { return count("SELECT Count(*) FROM Asientos"); }
};

// Index 7 from July is February 2024, which must end on the 29th. The March-to-March exercise has
// 13 months because its first and last months are partial: the first starts on 15/03/2024 and the
// last is clipped to 14/03/2025 but still named Marzo. 2023 is not a leap year, so its February
// ends on the 28th.
TEST(GroupingMonths, FollowTheExerciseFromItsFirstMonthClippedToItsDays) {
    struct Case {
        const char* first;
        const char* last;
        std::size_t months;
        const char* firstFrom;
        std::size_t probe; // a month whose date is checked
        const char* probeDate;
        const char* lastDate;
        const char* lastName;
    };
    for (const Case& c : {
             Case{"01/07/2023", "30/06/2024", 12, "01/07/2023", 7, "29/02/2024", "30/06/2024",
                  "Junio"},
             Case{"15/03/2024", "14/03/2025", 13, "15/03/2024", 1, "30/04/2024", "14/03/2025",
                  "Marzo"},
             Case{"01/01/2023", "31/12/2023", 12, "01/01/2023", 1, "28/02/2023", "31/12/2023",
                  "Diciembre"},
         }) {
        const auto months =
            exerciseMonths({QString::fromLatin1(c.first), QString::fromLatin1(c.last)});
        ASSERT_EQ(months.size(), c.months) << c.first;
        EXPECT_EQ(formatDate(months.front().from).toStdString(), c.firstFrom);
        EXPECT_EQ(formatDate(months[c.probe].date).toStdString(), c.probeDate) << c.first;
        EXPECT_EQ(formatDate(months.back().date).toStdString(), c.lastDate);
        // The last month's period ends on its own date, which for a clipped month is the
        // exercise's last day.
        EXPECT_EQ(months.back().to, months.back().date);
        EXPECT_EQ(months.back().detail.toStdString(), c.lastName);
    }
    // A reversed exercise and one with an empty first date both yield no months at all, rather
    // than an error.
    EXPECT_TRUE(exerciseMonths({u"31/12/2024"_s, u"01/01/2024"_s}).empty());
    EXPECT_TRUE(exerciseMonths({u""_s, u"01/01/2024"_s}).empty());
}

// Sales fall only in July, February and June. The other nine months produce no entry, so exactly
// three are generated, in month order.
TEST(GroupingEntriesMonthly, OneBalancedEntryPerMonthWithSalesOnItsLastDay) {
    GroupingBook f;
    const qint64 july = f.sale("10/07/2023", 1000, 210);
    const qint64 leap = f.sale("29/02/2024", 500, 105);
    // 01/02 shares February with 29/02, so both sales link to the same February grouping entry.
    const qint64 leap2 = f.sale("01/02/2024", 100, 21);
    const qint64 june = f.sale("30/06/2024", 200);
    const GroupingOutcome out = f.service().generateMonthly();
    ASSERT_EQ(out.status, Status::Done);
    EXPECT_TRUE(out.refusals.empty());
    ASSERT_EQ(out.generated.size(), 3u);
    const std::string jul = std::to_string(out.generated[0]),
                      feb = std::to_string(out.generated[1]),
                      jun = std::to_string(out.generated[2]);
    // Each grouping entry is dated on its month's last day and described by the type's name
    // followed by the month's name.
    EXPECT_EQ(f.rows("SELECT Asiento, Fecha, Detalle, TComp, Agrupado FROM Asientos "
                     "WHERE Agrupado = 'S' ORDER BY Asiento"),
              (std::vector<std::string>{jul + "|31/07/2023|Ventas agrupadas Julio|VA|S",
                                        feb + "|29/02/2024|Ventas agrupadas Febrero|VA|S",
                                        jun + "|30/06/2024|Ventas agrupadas Junio|VA|S"}));
    // February sums both sales: net 500+100 = 600, IVA 105+21 = 126, Caja 600+126 = 726.
    EXPECT_EQ(f.linesOf(out.generated[1]),
              (std::vector<std::string>{"1101|726|0", "4101|0|600", "2102|0|126"}));
    // June's only sale has no IVA, and the template's IVA line is left out rather than written
    // with zero.
    EXPECT_EQ(f.linesOf(out.generated[2]), (std::vector<std::string>{"1101|200|0", "4101|0|200"}));
    EXPECT_EQ(f.links(), (std::vector<std::string>{
                             jul + "|" + std::to_string(july), feb + "|" + std::to_string(leap),
                             feb + "|" + std::to_string(leap2), jun + "|" + std::to_string(june)}));
    // After a completed run no entry keeps the 'X' mark.
    EXPECT_EQ(f.count("SELECT Count(*) FROM Asientos WHERE Agrupado = 'X'"), 0);

    // A second run finds nothing free and writes nothing.
    const qint64 before = f.entries();
    // Every FV entry is now linked, so the run succeeds with nothing to write and the entry count
    // stays the same.
    const GroupingOutcome again = f.service().generateMonthly();
    EXPECT_EQ(again.status, Status::Done);
    EXPECT_TRUE(again.generated.empty());
    EXPECT_EQ(f.entries(), before);
}

// Each case adds one entry to a period holding one plain sale (D 1101 121 / H 4101 100 /
// H 2102 21): the grouping entry must come out with exactly the expected totals, and the
// added entry linked only when it is collected.
struct CollectCase {
    const char* name;
    // Saves the extra entry and returns its number, for the link check.
    std::function<qint64(GroupingBook&)> add;
    bool collected;
};

class GroupingCollects : public testing::TestWithParam<CollectCase> {};

// The period is March 2024, and the grouping entry is dated on its last day.
TEST_P(GroupingCollects, OnlyFreeEntriesOfTheSourceTypeInThePeriod) {
    GroupingBook f;
    const qint64 plain = f.sale("05/03/2024", 100, 21);
    const qint64 added = GetParam().add(f);
    const GroupingOutcome out = f.generate("01/03/2024", "31/03/2024", "31/03/2024");
    ASSERT_EQ(out.status, Status::Done);
    // The streamed front() is evaluated only when the assertion fails, that is, only when refusals
    // is not empty.
    ASSERT_TRUE(out.refusals.empty()) << out.refusals.front().toStdString();
    ASSERT_EQ(out.generated.size(), 1u);
    const qint64 g = out.generated.front();
    // The grouping entry takes an ordinary number, never one of the reserved ones above
    // kLastOrdinaryEntry.
    EXPECT_GE(g, 1);
    EXPECT_LE(g, kLastOrdinaryEntry);
    const auto groupOf = [&](qint64 n) {
        return f.count("SELECT IdAgrupado FROM Asientos WHERE Asiento = " + std::to_string(n));
    };
    EXPECT_EQ(groupOf(plain), g);
    // A collected entry doubles the single sale's totals: 121+121 = 242, 100+100 = 200, 21+21 =
    // 42.
    if (GetParam().collected) {
        EXPECT_EQ(groupOf(added), g);
        EXPECT_EQ(f.linesOf(g),
                  (std::vector<std::string>{"1101|242|0", "4101|0|200", "2102|0|42"}));
    } else {
        // EXPECT_NE rather than 0, because in the AlreadyGrouped case the entry stays linked to
        // its older grouping entry.
        EXPECT_NE(groupOf(added), g);
        EXPECT_EQ(f.linesOf(g),
                  (std::vector<std::string>{"1101|121|0", "4101|0|100", "2102|0|21"}));
    }
}

// Both period ends are included (31/03 in, 29/02 and 01/04 out). AlreadyGrouped links an FV sale
// to an older VA entry, which is itself not of the source type. An FV entry marked as a grouping
// entry, and FV entries on either reserved number, are left out even inside the period. Each test
// is named after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupingCollects,
    testing::Values(
        CollectCase{"AnotherSaleOfThePeriod",
                    [](GroupingBook& f) { return f.sale("31/03/2024", 100, 21); }, true},
        CollectCase{"TheDayBeforeThePeriod",
                    [](GroupingBook& f) { return f.sale("29/02/2024", 100, 21); }, false},
        CollectCase{"TheDayAfterThePeriod",
                    [](GroupingBook& f) { return f.sale("01/04/2024", 100, 21); }, false},
        CollectCase{"AnotherType",
                    [](GroupingBook& f) { return f.sale("06/03/2024", 100, 21, "FC"); }, false},
        CollectCase{"AlreadyGrouped",
                    [](GroupingBook& f) {
                        const qint64 old = f.sale("01/03/2024", 1, 0, "VA");
                        const qint64 n = f.sale("06/03/2024", 100, 21);
                        f.group(old, {n});
                        return n;
                    },
                    false},
        CollectCase{"AGroupingEntryOfTheSourceType",
                    [](GroupingBook& f) {
                        const qint64 n = f.sale("06/03/2024", 100, 21);
                        f.group(n, {});
                        return n;
                    },
                    false},
        CollectCase{
            "TheClosingEntry",
            [](GroupingBook& f) { return f.sale("31/03/2024", 100, 21, "FV", kClosingEntry); },
            false},
        CollectCase{
            "TheInflationEntry",
            [](GroupingBook& f) { return f.sale("31/03/2024", 100, 21, "FV", kInflationEntry); },
            false},
        CollectCase{"MarkedByAnInterruptedRun",
                    [](GroupingBook& f) {
                        const qint64 n = f.sale("06/03/2024", 100, 21, "FC");
                        f.db().execute("UPDATE Asientos SET Agrupado = 'X' WHERE Asiento = ?",
                                       {jet::Value::integer(n)});
                        return n;
                    },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

// A line with amounts on both sides belongs to neither side of the template.
TEST(GroupingEntriesGenerate, ALineWithBothAmountsIsNotCollected) {
    // The line with 50 on both sides balances, so the entry saves. Its IdAgrupado of 0, not -1,
    // shows the entry exists but was not linked, and the totals are those of the plain sale alone.
    GroupingBook f;
    f.sale("05/03/2024", 100, 21);
    const qint64 both = f.save(JournalEntry{}
                                   .on(u"06/03/2024"_s)
                                   .type(u"FV"_s)
                                   .line({u"1101"_s, {}, {}, {}, u"50"_s, u"50"_s}));
    const GroupingOutcome out = f.generate("01/03/2024", "31/03/2024", "31/03/2024");
    ASSERT_EQ(out.generated.size(), 1u);
    EXPECT_EQ(f.count("SELECT IdAgrupado FROM Asientos WHERE Asiento = " + std::to_string(both)),
              0);
    EXPECT_EQ(f.linesOf(out.generated.front()),
              (std::vector<std::string>{"1101|121|0", "4101|0|100", "2102|0|21"}));
}

// Refusals leave the book as it was: no entry saved, no entry linked or marked.
TEST(GroupingEntriesGenerate, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(GroupingBook&)> setUp;
        const char* date;
        const char* type;
        const char* message; // a part of the refusal
        // True when the request as a whole is refused (status Refused). False when only one
        // grouping type is refused and the run ends Done with that refusal.
        bool requestRefused; // the whole request, not one grouping entry
    };
    for (const Case& c : {
             // Removing the IVA template line leaves the sales' 2102 credits with no template
             // line. Marking 2102 IMPUTABLE 1 makes a template account a grouping account. An
             // entry on kLastOrdinaryEntry is meant to leave no ordinary number for the grouping
             // entry. Dates outside the exercise refuse the request. "ZZ" and the ordinary type FV
             // are both reported as unknown grouping types. An empty type asks for every grouping
             // type.
             Case{"TemplateWithoutIVA",
                  [](GroupingBook& f) {
                      f.db().execute("DELETE FROM Modelos WHERE Cuenta = '2102'");
                  },
                  "31/03/2024", "", "tipo de asiento agrupador VA (Ventas agrupadas)", false},
             Case{"TemplateOnAGroupingAccount",
                  [](GroupingBook& f) {
                      f.db().execute("UPDATE PlanCuentas SET IMPUTABLE = 1 WHERE Numero = '2102'");
                  },
                  "31/03/2024", "", "VA (Ventas agrupadas)", false},
             Case{"NoOrdinaryNumberLeft",
                  [](GroupingBook& f) { f.sale("02/03/2024", 1, 0, "FC", kLastOrdinaryEntry); },
                  "31/03/2024", "", "VA (Ventas agrupadas)", false},
             Case{"DateAfterTheExercise", [](GroupingBook&) {}, "01/07/2024", "",
                  "no está dentro del ejercicio", true},
             Case{"DateBeforeTheExercise", [](GroupingBook&) {}, "30/06/2023", "",
                  "no está dentro del ejercicio", true},
             Case{"UnknownType", [](GroupingBook&) {}, "31/03/2024", "ZZ",
                  "Tipo de comprobante inexistente", true},
             Case{"OrdinaryType", [](GroupingBook&) {}, "31/03/2024", "FV",
                  "Tipo de comprobante inexistente", true},
         }) {
        GroupingBook f;
        f.sale("05/03/2024", 1000, 210);
        f.sale("06/03/2024", 100, 21);
        c.setUp(f);
        // A snapshot of every header column, so that any mark or link written and not undone shows
        // up as a difference.
        const auto before = f.rows("SELECT * FROM Asientos ORDER BY Asiento");
        const GroupingOutcome out = f.service().generate(
            {dateOf("01/03/2024"), dateOf("31/03/2024"), dateOf(c.date), u"Marzo"_s},
            QString::fromLatin1(c.type));
        EXPECT_EQ(out.status, c.requestRefused ? Status::Refused : Status::Done) << c.name;
        EXPECT_TRUE(out.generated.empty()) << c.name;
        ASSERT_EQ(out.refusals.size(), 1u) << c.name;
        EXPECT_TRUE(out.refusals.front().contains(QString::fromUtf8(c.message)))
            << c.name << ": " << out.refusals.front().toStdString();
        EXPECT_EQ(f.rows("SELECT * FROM Asientos ORDER BY Asiento"), before) << c.name;
    }
}

// CA groups FC purchases with a two-line template, which is enough because the purchase has no
// IVA. The monthly run then makes three grouping entries: VA for March, VA for April and CA for
// March.
TEST(GroupingEntriesRemove, DeletesGroupingEntriesOfThePeriodAndFreesTheirMembers) {
    GroupingBook f;
    f.db().execute("INSERT INTO TipoComp (Codigo, Nombre, Agrupa, AsientoAgrupa) "
                   "VALUES ('CA', 'Compras agrupadas', 'S', 'FC')");
    f.db().execute("INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('CA', '1101', 0)");
    f.db().execute("INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('CA', '4101', 1)");
    const qint64 march = f.sale("05/03/2024", 100, 21);
    const qint64 april = f.sale("05/04/2024", 100, 21);
    const qint64 purchase = f.sale("07/03/2024", 50, 0, "FC");
    ASSERT_EQ(f.service().generateMonthly().generated.size(), 3u);
    const qint64 withGroupings = f.entries();

    // No: nothing changes.
    f.ui.queueAnswer(Answer::No);
    EXPECT_EQ(f.service().remove(dateOf("01/03/2024"), dateOf("31/03/2024")).status,
              Status::Declined);
    EXPECT_EQ(f.entries(), withGroupings);

    // Only VA of March: its grouping entry goes, CA's and April's stay, members stay.
    f.ui.queueAnswer(Answer::Yes);
    const GroupingOutcome out =
        f.service().remove(dateOf("01/03/2024"), dateOf("31/03/2024"), u"VA"_s);
    EXPECT_EQ(out.status, Status::Done);
    EXPECT_EQ(out.deleted, 1);
    EXPECT_EQ(f.entries(), withGroupings - 1);
    const auto groupOf = [&](qint64 n) {
        return f.count("SELECT IdAgrupado FROM Asientos WHERE Asiento = " + std::to_string(n));
    };
    EXPECT_EQ(groupOf(march), 0);
    EXPECT_GT(groupOf(april), 0);
    EXPECT_GT(groupOf(purchase), 0);
    // Removing a grouping entry never deletes its members: all three source entries are still
    // there.
    EXPECT_EQ(f.count("SELECT Count(*) FROM Asientos WHERE TComp = 'FV' OR TComp = 'FC'"), 3);

    // All types of the whole exercise: every grouping entry goes, every member is free.
    f.ui.queueAnswer(Answer::Yes);
    // The remaining two grouping entries go, leaving just the three source entries, all free.
    EXPECT_EQ(f.service().remove(dateOf("01/07/2023"), dateOf("30/06/2024")).deleted, 2);
    EXPECT_EQ(f.count("SELECT Count(*) FROM Asientos WHERE Agrupado = 'S'"), 0);
    EXPECT_EQ(f.count("SELECT Count(*) FROM Asientos WHERE IdAgrupado > 0"), 0);
    EXPECT_EQ(f.entries(), 3);

    // The members can be grouped again.
    EXPECT_EQ(f.service().generateMonthly().generated.size(), 3u);
}

} // namespace
} // namespace zorv
