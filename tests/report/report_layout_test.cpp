// The layout of small templates over real work tables: groups and their totals, page
// breaks with carried totals, section switches, sort fields, selection, conditions, and
// templates naming fields or formulas that do not exist.
#include "report_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace zorv::test {
namespace {

using report::ReportRequest;

// What layOut hands back: the page dump, plus the warnings the report holds once layout is done.
struct Laid {
    std::string dump;
    QStringList warnings;
};

// Runs one template the way every layout test does. It writes the text into the table's folder,
// builds the request, lets `adjust` change the request before the Report is built, then opens and
// lays out. Failures are only recorded, so the caller still gets whatever dump was produced.
Laid layOut(const ScratchTable& table, const QString& templateText,
            const std::function<void(ReportRequest&)>& adjust = {}) {
    ReportRequest request = table.request(table.writeTemplate(templateText));
    // `adjust` defaults to an empty std::function, and calling an empty one throws
    // std::bad_function_call, so it is checked first.
    if (adjust) adjust(request);
    report::Report report(request);
    QString error;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(report.open(&error)) << error.toStdString();
    const std::string dump = dumpPages(report.layoutPages(&error));
    // Layout reports its own failure through the same `error`, so a non-empty text here fails the
    // test even when open succeeded.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return {dump, report.warnings()};
}

// Account 1101 has Debe 1000.5 + 200 = 1200.5 and no Haber; account 1102 has only Haber 50.25. The
// group and report totals in the dumps below come from these three rows.
std::vector<LedgerRow> threeRows() {
    return {{"1101", "Caja", "01/03/24", "1", "Apertura", 1000.5, 0, 1000.5},
            {"1101", "Caja", "02/03/24", "2", "Venta", 200, 0, 1200.5},
            {"1102", "Banco", "03/03/24", "3", "Pago", 0, 50.25, -50.25}};
}

// Without a caller formula, the page header prints the template's default 'Sin nombre'. Haber is
// blank-zero in the detail, so a zero Haber leaves no item in the dump line. The report-footer
// Haber sum has no scope, and in this report it yields the same 50,25 as the scoped Debe total
// does for its column.
const QString kGrouped = QStringLiteral(R"(
table Informe
margins 10 10 10 10
formula Empresa = 'Sin nombre'
group 1 on Cuenta
section page-header height=5
  formula Empresa at=0,0 size=60,5
  page "P{page}/{pages}" at=100,0 size=50,5
section group-header 1 height=5
  field Cuenta at=0,0 size=20,5
  field Nombre at=21,0 size=40,5
section detail height=5
  field Asiento at=0,0 size=20,5
  field Debe at=60,0 size=30,5
  field Haber at=95,0 size=30,5 blank-zero
section group-footer 1 height=5
  count scope=group1 at=0,0 size=20,5
  sum Debe scope=group1 at=60,0 size=30,5
  sum Haber scope=group1 at=95,0 size=30,5
section report-footer height=5
  sum Debe scope=report at=60,0 size=30,5
  sum Haber at=95,0 size=30,5
)");

// The caller's Empresa replaces the template's default, and {page}/{pages} become P1/1 because
// three 5 mm bands fit one page.
TEST(ReportLayout, GroupsPrintHeadersFootersAndTheirTotals) {
    ScratchTable table(threeRows());
    const Laid laid = layOut(table, kGrouped, [](ReportRequest& r) {
        // The second entry has no '=' and the third is empty; the empty-warnings check at the end
        // shows both are dropped without a warning.
        r.formulas = {QStringLiteral("Empresa = 'Zorv SA'"), QStringLiteral("sin igual"), {}};
    });
    // Amounts use '.' for thousands and ',' for decimals. "D: 1 | 1.000,50" has only two items
    // because Haber is zero and blank-zero, while "D: 3 | 0,00 | 50,25" keeps the zero Debe, which
    // is not blank-zero.
    EXPECT_EQ(laid.dump, "== página 1\n"
                         "PH: Zorv SA | P1/1\n"
                         "GH: 1101 | Caja\n"
                         "D: 1 | 1.000,50\n"
                         "D: 2 | 200,00\n"
                         "GF: 2 | 1.200,50 | 0,00\n"
                         "GH: 1102 | Banco\n"
                         "D: 3 | 0,00 | 50,25\n"
                         "GF: 1 | 0,00 | 50,25\n"
                         "RF: 1.200,50 | 50,25\n");
    EXPECT_TRUE(laid.warnings.isEmpty()) << laid.warnings.join(u'\n').toStdString();
}

// The group on Cuenta orders the records by that field, whatever order the table holds them in.
TEST(ReportLayout, GroupFieldSortsTheRecordsFirst) {
    std::vector<LedgerRow> rows = threeRows();
    // The table order becomes 1102, 1101, 1101.
    std::swap(rows[0], rows[2]); // 1102 comes first in the table
    ScratchTable table(rows);
    const std::string dump = layOut(table, kGrouped).dump;
    EXPECT_LT(dump.find("GH: 1101"), dump.find("GH: 1102"));
    // No adjust is passed here, so the header shows the template's own formula value.
    EXPECT_NE(dump.find("PH: Sin nombre | P1/1"), std::string::npos);
}

// Each kind of bad reference is reported: a missing column, a formula the template does not
// define, an unknown element keyword, and a caller formula with no matching template formula.
TEST(ReportLayout, UnknownFieldsAndFormulasAreLeftOutAndReported) {
    ScratchTable table(threeRows());
    const Laid laid = layOut(table, QStringLiteral(R"(
section detail height=5
  field Asiento at=0,0 size=20,5
  field NoExiste at=30,0 size=20,5
  formula Falta at=60,0 size=20,5
  widget at=0,0
)"),
                             [](ReportRequest& r) { r.formulas = {QStringLiteral("Otra = 'x'")}; });
    // Only Asiento is printed for each record; the unknown items add nothing to the band, not even
    // an empty text.
    EXPECT_EQ(laid.dump, "== página 1\nD: 1\nD: 2\nD: 3\n");
    const QString all = laid.warnings.join(u'\n');
    // The warnings are matched by substring, so the wording around each name may change without
    // breaking the test.
    for (const char* expected : {"campo desconocido NoExiste", "fórmula desconocida Falta",
                                 "fórmula desconocida: Otra", "elemento desconocido \"widget\""})
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << all.toStdString();
}

// Detail bands of 50 mm: five fit under the 5 mm header above a 10 mm footer on A4.
const QString kPaged = QStringLiteral(R"(
margins 10 10 10 10
section page-header height=5 pages=not-first
  text "De transporte" at=0,0 size=40,5
  carried Debe at=60,0 size=30,5
section detail height=50
  field Asiento at=0,0 size=20,5
section page-footer height=10
  text "A transportar" at=0,0 size=40,5 pages=not-last
  sum Debe scope=report at=60,0 size=30,5 pages=not-last
  sum Debe scope=page at=100,0 size=30,5
  page "{page} de {pages}" at=0,5 size=40,5
)");

// Every row is in account 1101. Asiento is the row number and Debe is 10 × i: 10, 20, 30 and so
// on, which makes each page's total easy to check.
std::vector<LedgerRow> numberedRows(int count) {
    std::vector<LedgerRow> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({"1101", "Caja", "01/03/24", std::to_string(i), "", 10.0 * i, 0, 0});
    return rows;
}

// Twelve 50 mm bands fill pages as 5, 5 and 2. Page 1's Debe is 10+…+50 = 150. Page 2 adds
// 60+…+100 = 400, for 550 carried. Page 3 holds 110+120 = 230. The header is missing on page 1
// (not-first), and the last footer drops its not-last items, leaving only the page sum and the
// count.
TEST(ReportLayout, FullPagesBreakAndCarryTheirTotalsForward) {
    ScratchTable table(numberedRows(12));
    EXPECT_EQ(layOut(table, kPaged).dump, "== página 1\n"
                                          "D: 1\nD: 2\nD: 3\nD: 4\nD: 5\n"
                                          "PF: A transportar | 150,00 | 150,00 | 1 de 3\n"
                                          "== página 2\n"
                                          "PH: De transporte | 150,00\n"
                                          "D: 6\nD: 7\nD: 8\nD: 9\nD: 10\n"
                                          "PF: A transportar | 550,00 | 400,00 | 2 de 3\n"
                                          "== página 3\n"
                                          "PH: De transporte | 550,00\n"
                                          "D: 11\nD: 12\n"
                                          "PF: 230,00 | 3 de 3\n");
}

// Orientation 2 from the request turns the page to landscape. Six rows split 3 + 3, so the first
// page's Debe is 10+20+30 = 60, and there are two pages.
TEST(ReportLayout, LandscapeFromTheCallerFitsFewerBands) {
    ScratchTable table(numberedRows(6));
    const std::string dump =
        layOut(table, kPaged, [](ReportRequest& r) { r.paperOrientation = 2; }).dump;
    // 210 mm high: 210 - 20 margins - 10 footer - 5 header leaves room for three.
    EXPECT_NE(dump.find("D: 3\nPF: A transportar | 60,00 | 60,00 | 1 de 2\n== página 2"),
              std::string::npos)
        << dump;
}

// `name` becomes the test's suffix, `switches` go into sectionFormats, and `dump` is the expected
// layout.
struct SwitchCase {
    const char* name;
    QStringList switches;
    const char* dump;
};

class ReportSectionSwitches : public ::testing::TestWithParam<SwitchCase> {};

// The group footer is hidden in the template, so a dump line starting with GF shows that a switch
// turned it on.
TEST_P(ReportSectionSwitches, ShowHideAndBreakSectionsAsTheCallerSays) {
    ScratchTable table(threeRows());
    const QString text = QStringLiteral(R"(
group 1 on Cuenta
section page-header height=5
  text "Título" at=0,0 size=20,5
section group-header 1 height=5
  field Cuenta at=0,0 size=20,5
section detail height=5
  field Asiento at=0,0 size=20,5
section group-footer 1 height=5 hidden
  sum Debe scope=group1 at=60,0 size=30,5
)");
    const SwitchCase& c = GetParam();
    // `c` is captured by reference; it refers to the parameter gtest keeps alive for the whole
    // test.
    const Laid laid = layOut(table, text, [&](ReportRequest& r) { r.sectionFormats = c.switches; });
    EXPECT_EQ(laid.dump, c.dump);
}

// Switch codes are case-insensitive ("gf1"). A new page after the last group footer adds no empty
// page. A new page before the first group header adds none either. "DETAIL;F" hides every detail
// band and "HEADER;F;F;F" hides the page header. An unknown code, or an entry without ';', changes
// nothing. The template has four sections, and the case with five slots expects its fifth entry to
// have no effect.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportSectionSwitches,
    ::testing::Values(
        SwitchCase{"none", {}, "== página 1\nPH: Título\nGH: 1101\nD: 1\nD: 2\nGH: 1102\nD: 3\n"},
        SwitchCase{"footer_shown_new_page_after",
                   {QStringLiteral("gf1;T;F;T")},
                   "== página 1\nPH: Título\nGH: 1101\nD: 1\nD: 2\nGF: 1.200,50\n"
                   "== página 2\nPH: Título\nGH: 1102\nD: 3\nGF: 0,00\n"},
        SwitchCase{"details_and_header_hidden",
                   {QStringLiteral("DETAIL;F"), QStringLiteral("HEADER;F;F;F")},
                   "== página 1\nGH: 1101\nGH: 1102\n"},
        SwitchCase{"header_new_page_before",
                   {QStringLiteral("GH1;T;T;F")},
                   "== página 1\nPH: Título\nGH: 1101\nD: 1\nD: 2\n"
                   "== página 2\nPH: Título\nGH: 1102\nD: 3\n"},
        SwitchCase{"unknown_code_and_no_semicolon_ignored",
                   {QStringLiteral("GX1;F"), QStringLiteral("DETAIL")},
                   "== página 1\nPH: Título\nGH: 1101\nD: 1\nD: 2\nGH: 1102\nD: 3\n"},
        SwitchCase{"slots_past_the_section_count_unread",
                   {{}, {}, {}, {}, QStringLiteral("DETAIL;F")},
                   "== página 1\nPH: Título\nGH: 1101\nD: 1\nD: 2\nGH: 1102\nD: 3\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Asiento first and then Cuenta, so each dump line shows the record's order key and its account.
const QString kDetailOnly = QStringLiteral(R"(
section detail height=5
  field Asiento at=0,0 size=20,5
  field Cuenta at=30,0 size=20,5
)");

// Sort texts are a direction sign followed by {Table.Field}. The field name matches regardless of
// case ("cuenta"). Descending Cuenta, then ascending Asiento, puts 1102 first, then 1101's records
// 1 and 2.
TEST(ReportLayout, CallerSortFieldsOrderTheRecords) {
    ScratchTable table(threeRows());
    // `sorts` is taken by value and captured by reference in the inner lambda, which runs before
    // layOut returns.
    const auto sorted = [&](QStringList sorts) {
        return layOut(table, kDetailOnly, [&](ReportRequest& r) { r.sortFields = sorts; });
    };
    EXPECT_EQ(sorted({QStringLiteral("-{Informe.Asiento}")}).dump,
              "== página 1\nD: 3 | 1102\nD: 2 | 1101\nD: 1 | 1101\n");
    EXPECT_EQ(
        sorted({QStringLiteral("-{Informe.cuenta}"), QStringLiteral("+{Informe.Asiento}")}).dump,
        "== página 1\nD: 3 | 1102\nD: 1 | 1101\nD: 2 | 1101\n");
    // A '*' prefix and a field of an unknown table are expected to leave the table's order, with
    // the unknown field named in the warnings.
    const Laid unknown =
        sorted({QStringLiteral("*{Informe.Asiento}"), QStringLiteral("+{X.Nada}")});
    EXPECT_EQ(unknown.dump, "== página 1\nD: 1 | 1101\nD: 2 | 1101\nD: 3 | 1102\n");
    EXPECT_TRUE(unknown.warnings.join(u'\n').contains(QStringLiteral("Nada")));
}

// Only record 1 passes both tests: account 1101 with Debe 1000.5 > 500. Record 2 has Debe 200. A
// formula that cannot be read does not filter anything out; it prints every record and warns
// instead.
TEST(ReportLayout, SelectionFormulaRestrictsTheRecords) {
    ScratchTable table(threeRows());
    const auto selected = [&](const char* formula) {
        return layOut(table, kDetailOnly,
                      [&](ReportRequest& r) { r.selectionFormula = QString::fromUtf8(formula); });
    };
    EXPECT_EQ(selected("{Informe.Cuenta} = '1101' and {Informe.Debe} > 500").dump,
              "== página 1\nD: 1 | 1101\n");
    const Laid refused = selected("{Informe.Cuenta} = = 3");
    EXPECT_EQ(refused.dump, "== página 1\nD: 1 | 1101\nD: 2 | 1101\nD: 3 | 1102\n");
    EXPECT_TRUE(refused.warnings.join(u'\n').contains(QStringLiteral("selección")));
}

// Each record goes through both detail sections. The first prints for account 1101, so for records
// 1 and 2. The second is hidden when Debe ≤ 200, so it prints only for record 1 (1000.5); record 3
// has Debe 0 and account 1102, and prints nothing.
TEST(ReportLayout, SectionConditionsCompareTheRecordsField) {
    ScratchTable table(threeRows());
    const Laid laid = layOut(table, QStringLiteral(R"(
section detail height=5 show-if Cuenta = '1101'
  field Asiento at=0,0 size=20,5
section detail height=5 hide-if Debe <= 200
  text "grande" at=0,0 size=20,5
)"));
    EXPECT_EQ(laid.dump, "== página 1\nD: 1\nD: grande\nD: 2\n");
}

TEST(ReportLayout, KeptGroupHeadersMoveWithTheirFirstLineAndRepeat) {
    // Six 40 mm lines fill 240 of the 257 mm body; the next header (5 mm) would fit
    // alone but not with its line.
    std::vector<LedgerRow> rows = numberedRows(8);
    // Indices 6 and 7 are the seventh and eighth rows, Asiento 7 and 8, which open the second
    // account.
    for (int i = 6; i < 8; ++i)
        rows[std::size_t(i)].cuenta = "1102";
    ScratchTable table(rows);
    const QString text = QStringLiteral(R"(
margins 10 10 10 10
group 1 on Cuenta
section group-header 1 height=5 keep-together repeat
  field Cuenta at=0,0 size=20,5
section detail height=40
  field Asiento at=0,0 size=20,5
)");
    EXPECT_EQ(layOut(table, text).dump, "== página 1\nGH: 1101\n"
                                        "D: 1\nD: 2\nD: 3\nD: 4\nD: 5\nD: 6\n"
                                        "== página 2\nGH: 1102\nD: 7\nD: 8\n");
    // All eight rows are now in one account, so there is no group change. Page 2's "GH: 1101"
    // comes only from `repeat` on the group header.
    rows = numberedRows(8);
    ScratchTable single(rows);
    EXPECT_EQ(layOut(single, text).dump, "== página 1\nGH: 1101\n"
                                         "D: 1\nD: 2\nD: 3\nD: 4\nD: 5\nD: 6\n"
                                         "== página 2\nGH: 1101\nD: 7\nD: 8\n");
}

TEST(ReportLayout, TitleRepeatsWhenTheBreakFallsBeforeTheGroupsNextHeader) {
    // The first account takes 264 of the 277 mm body: the kept title needs its 5 mm, the
    // 14 mm second header and a line, so it moves to the next page whole. Unkept, the title
    // stays alone at the foot of the page and the break falls before the second header:
    // the next page must still start with the title.
    std::vector<LedgerRow> rows = numberedRows(9);
    // Indices 7 and 8 (Asiento 8 and 9) form the second account. The first account takes 5 + 14 +
    // 7 × 35 = 264 mm.
    for (int i = 7; i < 9; ++i)
        rows[std::size_t(i)].cuenta = "1102";
    ScratchTable table(rows);
    const QString kept = QStringLiteral(R"(
margins 10 10 10 10
group 1 on Cuenta
section group-header 1 height=5 keep-together repeat
  field Cuenta at=0,0 size=20,5
section group-header 1 height=14
  text "anterior" at=0,0 size=20,5
section detail height=35
  field Asiento at=0,0 size=20,5
)");
    EXPECT_EQ(layOut(table, kept).dump, "== página 1\nGH: 1101\nGH: anterior\n"
                                        "D: 1\nD: 2\nD: 3\nD: 4\nD: 5\nD: 6\nD: 7\n"
                                        "== página 2\nGH: 1102\nGH: anterior\nD: 8\nD: 9\n");
    // Without keep-together, the title stays at the foot of page 1 (264 + 5 = 269 mm). The 14 mm
    // header no longer fits, so the break falls there, and `repeat` still opens page 2 with the
    // title.
    QString unkept = kept;
    unkept.replace(QStringLiteral("keep-together "), QString());
    EXPECT_EQ(layOut(table, unkept).dump, "== página 1\nGH: 1101\nGH: anterior\n"
                                          "D: 1\nD: 2\nD: 3\nD: 4\nD: 5\nD: 6\nD: 7\nGH: 1102\n"
                                          "== página 2\nGH: 1102\nGH: anterior\nD: 8\nD: 9\n");
}

// `accounts` holds one account per row and `dump` is the expected layout.
struct ForcedBreakCase {
    const char* name;
    std::vector<const char*> accounts; // one row each, in this order
    const char* dump;
};

class ForcedBreaks : public ::testing::TestWithParam<ForcedBreakCase> {};

// Rows of account "T..." are top-level titles: a page starts before each, unless the page
// so far holds a single line. Every condition of a section must hold.
TEST_P(ForcedBreaks, BreakOnlyBeforeTitlesAndNeverLeaveOneLinePages) {
    // Accounts starting with 'T' get Nombre "S" and all others "N". This is what the sections'
    // conditions test.
    std::vector<LedgerRow> rows;
    for (const char* account : GetParam().accounts)
        rows.push_back({account, account[0] == 'T' ? "S" : "N", "", "", "", 0, 0, 0});
    ScratchTable table(rows);
    // The first section needs both its show-if conditions to hold. The third pairs Nombre 'S' with
    // Cuenta < 'T', which no row here meets, so "nunca" must never appear.
    const QString text = QStringLiteral(R"(
margins 10 10 10 10
section detail height=5 show-if Nombre = 'S' show-if Cuenta >= 'T' new-page-before min-lines=2
  field Cuenta at=0,0 size=20,5
section detail height=5 show-if Nombre = 'N'
  field Cuenta at=0,0 size=20,5
section detail height=5 show-if Nombre = 'S' show-if Cuenta < 'T'
  text "nunca" at=0,0 size=20,5
)");
    EXPECT_EQ(layOut(table, text).dump, GetParam().dump);
}

// A title on a page that is still empty adds no break. A title after a single line shares that
// page. A title after three lines starts a new page.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForcedBreaks,
    ::testing::Values(ForcedBreakCase{"FirstTitleStartsTheFirstPage",
                                      {"T1", "a", "b", "T2", "c"},
                                      "== página 1\nD: T1\nD: a\nD: b\n== página 2\nD: T2\nD: c\n"},
                      ForcedBreakCase{
                          "ATitleWithoutLinesSharesThePageWithTheNext",
                          {"T1", "T2", "a", "T3", "b"},
                          "== página 1\nD: T1\nD: T2\nD: a\n== página 2\nD: T3\nD: b\n"},
                      ForcedBreakCase{"ALineBeforeTheFirstTitleIsNotLeftAlone",
                                      {"a", "T1", "b"},
                                      "== página 1\nD: a\nD: T1\nD: b\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the stretch field grows with the page width; items to its right shift by the same amount.
// Every rectangle is offset by the 10 mm margins.
TEST(ReportLayout, LandscapeWidensTheStretchColumnAndMovesWhatLiesRightOfIt) {
    ScratchTable table(threeRows());
    const QString text = QStringLiteral(R"(
paper A4
orientation portrait
margins 10 10 10 10
section detail height=5
  field Asiento at=0,0 size=20,5
  field Comentario at=21,0 size=40,5 stretch
  field Debe at=62,0 size=30,5 align=right
  line at=0,5 to=92,5
)");
    // The template is written again on each call under the same default name, overwriting the
    // earlier copy. The .at calls throw if no page or band comes out.
    const auto firstBand = [&](int orientation) {
        ReportRequest request = table.request(table.writeTemplate(text));
        request.paperOrientation = orientation;
        report::Report report(request);
        QString error;
        EXPECT_TRUE(report.open(&error)) << error.toStdString();
        return report.layoutPages(&error).at(0).bands.at(0);
    };
    // Orientation 0 keeps the template's portrait. Comentario's 21 mm becomes 31 and Debe's 62
    // becomes 72.
    const report::PlacedBand portrait = firstBand(0);
    EXPECT_EQ(portrait.items.at(1).rect, QRectF(31, 10, 40, 5));
    EXPECT_EQ(portrait.items.at(2).rect, QRectF(72, 10, 30, 5));
    // A4 landscape is 87 mm wider: the description takes it all.
    const report::PlacedBand landscape = firstBand(2);
    EXPECT_EQ(landscape.items.at(0).rect, QRectF(10, 10, 20, 5));
    EXPECT_EQ(landscape.items.at(1).rect, QRectF(31, 10, 127, 5));
    EXPECT_EQ(landscape.items.at(2).rect, QRectF(159, 10, 30, 5));
    EXPECT_EQ(landscape.items.at(3).rect, QRectF(QPointF(10, 15), QPointF(189, 15)));
}

// With no records, the page header and report footer still print, and the sums read 0,00 rather
// than disappearing.
TEST(ReportLayout, EmptyTablePrintsHeadersAndZeroTotals) {
    ScratchTable table({});
    EXPECT_EQ(layOut(table, kGrouped).dump,
              "== página 1\nPH: Sin nombre | P1/1\nRF: 0,00 | 0,00\n");
}

} // namespace
} // namespace zorv::test
