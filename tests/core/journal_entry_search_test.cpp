// The entry search and the line-description lookup: which entries are listed, where the
// search text is found (forward, then backward; quotes and wildcards as plain text), and
// which texts are offered for a line description.
#include "core/journal/entry_search.h"
#include "core/journal/line_descriptions.h"
#include "journal_fixtures.h"
#include "printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

using test::JournalFixture;

// `search` is declared after `f` so that it is built on the fixture's database and interaction
// after they exist. Swapping the two members would hand the search an unconstructed fixture.
class EntrySearchTest : public testing::Test {
protected:
    // Headers only: the search reads nothing else. `agrupado` "" stores Null.
    void add(qint64 number, const char* detail, const char* agrupado = "") {
        // An empty string becomes Null. For example, add(200, "") leaves Detalle Null, and an
        // omitted Agrupado stays Null rather than "".
        const auto textOrNull = [](const char* text) {
            return *text ? jet::Value::text(text) : jet::Value::null();
        };
        f.db().execute("INSERT INTO Asientos (Asiento, Detalle, Agrupado) VALUES (?, ?, ?)",
                       {jet::Value::integer(number), textOrNull(detail), textOrNull(agrupado)});
    }
    // The listed entries as "number|description".
    QStringList listed(EntryKind kind) {
        QStringList out;
        for (const auto& row : search.entries(kind).rows) {
            // Each row's key is its first column, the entry number, so tests can read the number
            // from `key`.
            EXPECT_EQ(row.key, row.first);
            // A Null Detalle lists as an empty second column, giving "2|".
            out << row.first + u'|' + row.second;
        }
        return out;
    }

    JournalFixture f;
    EntrySearch search{f.db(), f.ui};
};

TEST_F(EntrySearchTest, ListsOrdinaryOrGroupingEntriesByNumber) {
    // Entries go in out of order, with 120 before 12, so the listing must sort numerically (12
    // before 120).
    add(120, "Venta", "N");
    add(12, "Compra");
    add(2, "", "N");
    add(30, "Agrupador de marzo", "S");
    add(7, "Agrupador de enero", "S");
    EXPECT_EQ(listed(EntryKind::Ordinary), (QStringList{u"2|"_s, u"12|Compra"_s, u"120|Venta"_s}))
        << "numbers in numeric order, a Null Agrupado is ordinary";
    EXPECT_EQ(listed(EntryKind::Grouping),
              (QStringList{u"7|Agrupador de enero"_s, u"30|Agrupador de marzo"_s}));
    const LookupRows rows = search.entries(EntryKind::Ordinary);
    EXPECT_EQ(rows.firstHeader, u"Nro. Asiento"_s);
    EXPECT_EQ(rows.secondHeader, u"Detalle"_s);
}

TEST_F(EntrySearchTest, NoEntriesGiveNoRows) {
    EXPECT_TRUE(search.entries(EntryKind::Ordinary).rows.empty());
    // With no rows, the search returns -1 even from the current row -1.
    EXPECT_EQ(
        findEntryRow(search.entries(EntryKind::Ordinary), -1, EntrySearchColumn::Number, u"1"_s),
        -1);
}

// "12" by number: 12 and 120 in turn, whichever follows the current row, then back to 12
// when nothing follows.
TEST_F(EntrySearchTest, RepeatedSearchMovesFromMatchToMatch) {
    for (const qint64 n : {2, 12, 45, 120, 200})
        add(n, "Asiento");
    const LookupRows rows = search.entries(EntryKind::Ordinary);
    int current = 0;
    std::vector<QString> visited;
    // Rows are 0 = 2, 1 = 12, 2 = 45, 3 = 120, 4 = 200. From row 0 the presses go to 1, then 3.
    // From 3 nothing matches after, so the search turns back to 1, then 3 again.
    for (int press = 0; press < 4; ++press) {
        current = findEntryRow(rows, current, EntrySearchColumn::Number, u"12"_s);
        ASSERT_GE(current, 0);
        visited.push_back(rows.rows[std::size_t(current)].key);
    }
    EXPECT_EQ(visited, (std::vector<QString>{u"12"_s, u"120"_s, u"12"_s, u"120"_s}));
    // From row 4 nothing follows. Searching backward, the nearest match is row 3 (120), not row 1
    // (12).
    EXPECT_EQ(findEntryRow(rows, 4, EntrySearchColumn::Number, u"12"_s), 3)
        << "from the last row the nearest match before it";
}

struct FindCase {
    const char* name;
    int current;
    EntrySearchColumn column;
    QString text;
    int expected; // row index, -1 for "Búsqueda No Encontrada"
};

// Inherits `add` and `search` from `EntrySearchTest` and gets its parameters from
// `WithParamInterface`.
class EntrySearchFind : public EntrySearchTest, public testing::WithParamInterface<FindCase> {};

// Rows: 0 = 2 "Apertura del ejercicio", 1 = 12 "Compra a O'Brien", 2 = 45 "Venta contado",
// 3 = 120 "Cobranza 12 cuotas", 4 = 200 (no description).
TEST_P(EntrySearchFind, FindsTheNextMatchingRow) {
    add(2, "Apertura del ejercicio");
    add(12, "Compra a O'Brien");
    add(45, "Venta contado");
    add(120, "Cobranza 12 cuotas");
    add(200, "");
    const FindCase& c = GetParam();
    EXPECT_EQ(findEntryRow(search.entries(EntryKind::Ordinary), c.current, c.column, c.text),
              c.expected);
}

using Column = EntrySearchColumn;

// NumberInsideANumber: "20" is in 120 (row 3) before 200 (row 4). ApostropheAloneIsPlainText: from
// row 2, rows 3 and 4 have no apostrophe, so the backward step finds row 1.
// TheCurrentRowAloneIsNotFound shows that the current row itself is never a match.
// BackwardTakesTheNearest: from row 4, row 3 "Cobranza 12 cuotas" contains "a". The last four
// cases expect no match, because the search text is not read as a wildcard or as SQL.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntrySearchFind,
    testing::Values(FindCase{"ApostropheIsPlainText", 0, Column::Description, u"O'Brien"_s, 1},
                    FindCase{"ApostropheAloneIsPlainText", 2, Column::Description, u"'"_s, 1},
                    FindCase{"DescriptionWithoutCase", 0, Column::Description, u"VENTA"_s, 2},
                    FindCase{"DescriptionIgnoresTheNumber", 0, Column::Description, u"120"_s, -1},
                    FindCase{"NumberIgnoresTheDescription", 0, Column::Number, u"Venta"_s, -1},
                    FindCase{"NumberInsideANumber", 0, Column::Number, u"20"_s, 3},
                    FindCase{"BackwardTakesTheNearest", 4, Column::Description, u"a"_s, 3},
                    FindCase{"TheCurrentRowAloneIsNotFound", 2, Column::Number, u"45"_s, -1},
                    FindCase{"PercentIsNoWildcard", 0, Column::Description, u"%"_s, -1},
                    FindCase{"StarIsNoWildcard", 0, Column::Description, u"C*"_s, -1},
                    FindCase{"SqlInTheTextIsNoSql", 0, Column::Description, u"') <> 0 OR ('"_s,
                             -1}),
    [](const testing::TestParamInfo<FindCase>& info) { return info.param.name; });

// ---- line descriptions

struct OfferCase {
    const char* name;
    // An empty list, or one holding only blank texts, offers nothing.
    QStringList texts; // the entry's description first, then each line's
    QStringList offered;
};

class LineDescriptionsOffer : public testing::TestWithParam<OfferCase> {
protected:
    JournalFixture f;
    // The line descriptions work on the scratch database, not the book.
    LineDescriptions descriptions{f.scratch(), f.ui};
};

TEST_P(LineDescriptionsOffer, OffersEachNonBlankTextOnceInTextOrder) {
    EXPECT_EQ(descriptions.offer(GetParam().texts), GetParam().offered);
}

// Longer than 50 characters. Its 50-character prefix is what the offer keeps, so the full text and
// the prefix collapse into one entry.
const QString kLong = u"Factura 0001-00012345 de Distribuidora del Sur S.A. por mercaderia"_s;

// TextOrderWithoutCase sorts alfa, Beta, Zeta ignoring case. In Apostrophe, "'" comes before
// "Pago". In NoLines only the entry's blank description is given, so nothing is offered.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineDescriptionsOffer,
    testing::Values(
        OfferCase{"AllBlank", {QString(), u"   "_s, QString()}, {}},
        OfferCase{"NoLines", {QString()}, {}},
        OfferCase{"RepeatedTextOnce",
                  {u"Compra"_s, u"Factura 1"_s, u"Factura 1"_s, QString(), u"Factura 1"_s},
                  {u"Compra"_s, u"Factura 1"_s}},
        OfferCase{"TextOrderWithoutCase",
                  {u"Zeta"_s, u"alfa"_s, u"Beta"_s},
                  {u"alfa"_s, u"Beta"_s, u"Zeta"_s}},
        OfferCase{"Apostrophe", {u"Pago a O'Brien"_s, u"'"_s}, {u"'"_s, u"Pago a O'Brien"_s}},
        OfferCase{"LongerThanALineDescriptionIsCut", {kLong, kLong.left(50)}, {kLong.left(50)}}),
    [](const testing::TestParamInfo<OfferCase>& info) { return info.param.name; });

// The second offer returns only "Tercera", and DETALLES then holds one row. So the table is
// emptied before each offer, not added to.
TEST(LineDescriptionsTest, EachOfferStartsFromAnEmptyTable) {
    JournalFixture f;
    LineDescriptions descriptions(f.scratch(), f.ui);
    EXPECT_EQ(descriptions.offer({u"Primera"_s, u"Segunda"_s}),
              (QStringList{u"Primera"_s, u"Segunda"_s}));
    EXPECT_EQ(descriptions.offer({u"Tercera"_s}), QStringList{u"Tercera"_s});
    jet::Cursor c = f.scratch().query("SELECT Count(*) FROM DETALLES");
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(0).toInt(), 1);
}

TEST(LineDescriptionsTest, CaseVariantsAreOfferedOnce) {
    JournalFixture f;
    // "Caja" and "CAJA" count as one text. Which spelling is kept is not fixed, so only the
    // uppercase form is compared.
    const QStringList offered = LineDescriptions(f.scratch(), f.ui).offer({u"Caja"_s, u"CAJA"_s});
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered[0].toUpper(), u"CAJA"_s);
}

} // namespace
} // namespace zorv
