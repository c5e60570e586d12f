// The printed entry's layout: where the header, the lines and the totals go, which lines
// print, and where the pages break.
#include "core/journal/entry_print_layout.h"
#include "printers.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

// Builds a work line with an empty second field. Debit and credit are the texts as typed.
WorkLine line(const QString& account, const QString& debit, const QString& credit,
              const QString& name = u"Caja"_s, const QString& description = {}) {
    return {account, {}, name, description, debit, credit};
}

// The header values appear on the printed page as company, number, date, detail, type code and
// type name, in the order the layout test below finds them.
EntryPrintData entryWith(std::vector<WorkLine> lines) {
    return {u"Empresa 2024"_s, u"0000012"_s,           u"05/03/2024"_s, u"Venta al contado"_s,
            u"FC"_s,           u"Factura de compra"_s, std::move(lines)};
}

// Gives `count` lines AC1 to ACn, each with a debit of 1 and no credit, so the debit total is
// count,00. The page-break test looks for exactly that total.
EntryPrintData entryOf(int count) {
    std::vector<WorkLine> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back(line(u"AC%1"_s.arg(i), u"1"_s, {}));
    return entryWith(std::move(lines));
}

// Returns the first text on the page equal to `text`, or nullopt. Tests use nullopt to check that
// something did not print.
std::optional<PrintText> find(const PrintPage& page, const QString& text) {
    for (const PrintText& t : page.texts)
        if (t.text == text) return t;
    return std::nullopt;
}

// The accounts printed on a page (the test accounts all start "AC").
QStringList accountsOn(const PrintPage& page) {
    QStringList accounts;
    for (const PrintText& t : page.texts)
        if (t.x == 200 && t.text.startsWith(u"AC"_s)) accounts << t.text;
    return accounts;
}

TEST(EntryPrintLayout, PageHeaderStandsWhereThePrinterExpectsIt) {
    // An empty page size is passed, and a single line fits on one page.
    const std::vector<PrintPage> pages = layoutEntry(entryOf(1), {});
    ASSERT_EQ(pages.size(), 1u);
    struct Expected {
        QString text;
        int x;
        PrintFont font;
    };
    // `plain` is a default-constructed font. `bold` is Arial 9 with the bold flag set and the last
    // flag clear.
    const PrintFont plain{}, bold{u"Arial"_s, 9, true, false};
    const std::vector<Expected> cases = {
        {u"Empresa 2024"_s, 200, bold},
        {u"ASIENTO CONTABLE"_s, 4400, {u"MS Sans Serif"_s, 11, true, true}},
        {u"Página 1"_s, 10000, plain},
        {u"ASIENTO: 0000012"_s, 200, {u"Arial"_s, 10, true, false}},
        {u"Fecha: 05/03/2024"_s, 2600, plain},
        {u"Detalle: Venta al contado"_s, 6200, plain},
        {u"T.Comp.: FC"_s, 200, plain},
        {u"Factura de compra"_s, 1500, plain},
        {u"Cuenta"_s, 200, bold},
        {u"Nombre"_s, 1500, bold},
        {u"Descripción Adicional"_s, 4500, bold},
        {u"Debe"_s, 9000, bold},
        {u"Haber"_s, 10400, bold},
    };
    for (const Expected& e : cases) {
        const auto found = find(pages[0], e.text);
        ASSERT_TRUE(found) << e.text.toStdString();
        EXPECT_EQ(found->x, e.x) << e.text.toStdString();
        EXPECT_EQ(found->font, e.font) << e.text.toStdString();
    }
    // Rows go down the page in this order, each below the rule that precedes it.
    const auto y = [&](const QString& text) { return find(pages[0], text)->y; };
    EXPECT_EQ(y(u"Empresa 2024"_s), 100);
    EXPECT_EQ(y(u"Página 1"_s), 100);
    EXPECT_GT(y(u"ASIENTO: 0000012"_s), 400);
    EXPECT_EQ(y(u"Fecha: 05/03/2024"_s), y(u"ASIENTO: 0000012"_s));
    const auto& rules = pages[0].rules;
    // Three rules are expected here because the totals sit on this page. Pages without totals
    // carry only the first two rules.
    ASSERT_EQ(rules.size(), 3u); // under the number, under the heads, above the totals
    for (const PrintRule& r : rules) {
        EXPECT_EQ(r.x1, 200);
        EXPECT_EQ(r.x2, 10900);
    }
    EXPECT_GT(y(u"T.Comp.: FC"_s), rules[0].y);
    // The line after the first rule starts 50 below it, and the first entry line starts 400 below
    // the column-head rule.
    EXPECT_EQ(y(u"T.Comp.: FC"_s) - rules[0].y, 50);
    EXPECT_GT(rules[1].y, y(u"Cuenta"_s));
    EXPECT_EQ(y(u"AC1"_s) - rules[1].y, 400);
}

TEST(EntryPrintLayout, LinesPrintTheirColumnsAndSkipBlankAccounts) {
    // The blank account "  " carries a debit of 999. AC2 has a credit typed with a thousands dot.
    // AC3 has a non-numeric debit and a credit of 0.
    const std::vector<PrintPage> pages = layoutEntry(
        entryWith({line(u"AC1"_s, u"1521,28"_s, {},
                        u"Una cuenta de nombre muy largo para el papel"_s, QString(45, u'x')),
                   line(u"  "_s, u"999"_s, {}), line(u"AC2"_s, {}, u"1.521,28"_s),
                   line(u"AC3"_s, u"abc"_s, u"0"_s)}),
        {});
    ASSERT_EQ(pages.size(), 1u);
    const PrintPage& page = pages[0];
    const int y1 = find(page, u"AC1"_s)->y;
    // The line step is 180: AC1 to AC3 spans three steps. AC2 sits two steps below AC1 because the
    // blank line between them still advances the row, though nothing of it prints.
    EXPECT_EQ(find(page, u"AC2"_s)->y, y1 + 360) << "a blank account still takes its line";
    EXPECT_EQ(find(page, u"AC3"_s)->y, y1 + 540);
    EXPECT_FALSE(find(page, u"999,00"_s)) << "a line without account is not printed";

    // The cut keeps the trailing space: "Una cuenta de nombre muy " is exactly 25 characters.
    const auto name = find(page, u"Una cuenta de nombre muy "_s);
    ASSERT_TRUE(name) << "names are cut to 25 characters";
    EXPECT_EQ(name->x, 1500);
    const auto description = find(page, QString(40, u'x'));
    ASSERT_TRUE(description) << "descriptions are cut to 40 characters";
    EXPECT_EQ(description->x, 4500);

    // "1521,28" prints as typed in the debit column at 8250. Credits go at 9600. Amounts carry
    // `kAmountPicture` as the width they align to.
    const auto debit = find(page, u"1521,28"_s);
    ASSERT_TRUE(debit);
    EXPECT_EQ(debit->x, 8250);
    EXPECT_EQ(debit->alignWidthOf, kAmountPicture);
    EXPECT_EQ(find(page, u"0,00"_s)->x, 9600) << "a credit of 0 prints as 0,00";
    EXPECT_EQ(find(page, u"abc"_s)->x, 8250) << "text that is not an amount prints as typed";
}

TEST(EntryPrintLayout, TotalsAddTheNumericAmountsOfThePrintedLines) {
    const std::vector<PrintPage> pages = layoutEntry(
        entryWith({line(u"AC1"_s, u"1.000,50"_s, {}), line(u"AC2"_s, u"abc"_s, u"400,75"_s),
                   line({}, u"7"_s, u"7"_s), line(u"AC3"_s, u"0,25"_s, u"600"_s)}),
        {});
    const PrintPage& page = pages.back();
    // The total prints without a thousands dot, as 1000,75, in bold in the debit column.
    const auto debit = find(page, u"1000,75"_s);
    ASSERT_TRUE(debit);
    EXPECT_EQ(debit->x, 8250);
    EXPECT_TRUE(debit->font.bold);
    // Debit 1000,50 + 0,25, credit 400,75 + 600 (the line without account is left out):
    // both totals read 1000,75; the credit one is the last text of the page.
    const PrintText& credit = page.texts.back();
    EXPECT_EQ(credit.text, u"1000,75"_s);
    EXPECT_EQ(credit.x, 9600);
    EXPECT_TRUE(credit.font.bold);
    EXPECT_EQ(credit.alignWidthOf, kAmountPicture);
    const PrintRule& above = page.rules.back();
    // The credit total sits 150 below the last rule. That rule lies one line step (180) plus 280
    // below the last line, AC3.
    EXPECT_EQ(credit.y - above.y, 150);
    EXPECT_EQ(above.y - find(page, u"AC3"_s)->y, 180 + 280);
}

// `lines` is how many AC lines the entry has. `linesPerPage` is the expected number of account
// lines on each page, one element per page.
struct PageBreakCase {
    const char* name;
    int lines;
    std::vector<int> linesPerPage;
};

class EntryPageBreaks : public testing::TestWithParam<PageBreakCase> {};

// A page of printable height 4000 on paper 5000 stops at 3000: five lines fit below the
// header, and a page breaks after the line that reaches the limit.
TEST_P(EntryPageBreaks, PagesBreakAtThePrintableLimit) {
    const PageBreakCase& c = GetParam();
    // Printable height 4000 on paper 5000 must give a last line position of 3000 before anything
    // else is checked.
    const PrintPageSize size{4000, 5000};
    ASSERT_EQ(size.lastLineY(), 3000);
    const std::vector<PrintPage> pages = layoutEntry(entryOf(c.lines), size);
    // With five lines, the fifth reaches the limit and forces a second page. That page has no
    // lines but still gets a header and the totals.
    ASSERT_EQ(pages.size(), c.linesPerPage.size());
    // `number` carries the next expected account across pages, so the order is checked over the
    // whole entry, not per page.
    int number = 1;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(accountsOn(pages[p]).size(), c.linesPerPage[p]) << "page " << p + 1;
        EXPECT_TRUE(find(pages[p], u"Página %1"_s.arg(p + 1))) << "each page has its header";
        EXPECT_TRUE(find(pages[p], u"ASIENTO: 0000012"_s));
        for (const QString& account : accountsOn(pages[p])) {
            EXPECT_EQ(account, u"AC%1"_s.arg(number++)) << "lines keep their order";
            EXPECT_LT(find(pages[p], account)->y, 3000);
        }
    }
    // The last page holds the debit total n,00. For 12 lines that is "12,00" at x 8250.
    EXPECT_EQ(find(pages.back(), u"%1,00"_s.arg(c.lines))->x, 8250) << "totals on the last page";
    // Every page except the last has only the two header rules, because the rule above the totals
    // exists only where the totals print.
    for (std::size_t p = 0; p + 1 < pages.size(); ++p)
        EXPECT_EQ(pages[p].rules.size(), 2u) << "no totals before the last page";
}

INSTANTIATE_TEST_SUITE_P(Lines, EntryPageBreaks,
                         testing::Values(PageBreakCase{"FourFitOnePage", 4, {4}},
                                         PageBreakCase{"FifthLineReachesTheLimit", 5, {5, 0}},
                                         PageBreakCase{"TwelveLinesThreePages", 12, {5, 5, 2}}),
                         [](const testing::TestParamInfo<PageBreakCase>& info) {
                             return info.param.name;
                         });

} // namespace
} // namespace zorv
