// The printed Diario across its page breaks, read back from the PDF word by word: every
// page but the last ends with "Transporte", the sums of every line printed up to the end
// of that page, and the next one begins with "Viene de transporte" and the same sums; the
// grand totals are the sums of every line. The book is long enough for several pages,
// with entries that break across a page and a total of 13 digits.
#include "books_cli_fixture.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <regex>
#include <sstream>

namespace {

using zorv::test::BooksCli;
using zorv::test::CliRun;

struct Word {
    double xMax, yMax;
    std::string text;
};
struct Row {
    std::vector<Word> words; // left to right
    bool has(const char* w) const {
        return std::any_of(words.begin(), words.end(), [w](const Word& x) { return x.text == w; });
    }
};
using Page = std::vector<Row>; // top to bottom

// "1.234,56" in cents; nothing for another word.
std::optional<std::int64_t> centsOf(const std::string& word) {
    static const std::regex amount("^-?\\d{1,3}(\\.\\d{3})*,\\d\\d$");
    if (!std::regex_match(word, amount)) return std::nullopt;
    std::string digits;
    for (const char c : word)
        if (c != '.' && c != ',') digits += c;
    return std::stoll(digits);
}

std::string attribute(const std::string& line, const std::string& name) {
    const std::size_t from = line.find(name + "=\"") + name.size() + 2;
    return line.substr(from, line.find('"', from) - from);
}

std::string unescaped(std::string text) {
    for (const auto& [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
        for (std::size_t at; (at = text.find(from)) != std::string::npos;)
            text.replace(at, std::string(from).size(), to);
    return text;
}

// The words of each page as `pdftotext -bbox` places them, gathered into rows.
std::vector<Page> pagesOf(const std::string& html) {
    std::vector<Page> pages;
    std::vector<Word> words;
    const auto closePage = [&] {
        std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
            return std::abs(a.yMax - b.yMax) > 1.5 ? a.yMax < b.yMax : a.xMax < b.xMax;
        });
        Page page;
        for (const Word& w : words) {
            if (page.empty() || std::abs(page.back().words.back().yMax - w.yMax) > 1.5)
                page.push_back({});
            page.back().words.push_back(w);
        }
        pages.push_back(std::move(page));
        words.clear();
    };
    std::istringstream in(html);
    bool open = false;
    for (std::string line; std::getline(in, line);) {
        line.erase(0, line.find_first_not_of(' '));
        if (line.rfind("<page", 0) == 0) open = true;
        if (line.rfind("</page", 0) == 0 && open) closePage(), open = false;
        if (line.rfind("<word", 0) != 0) continue;
        const std::size_t start = line.find('>') + 1;
        words.push_back({std::stod(attribute(line, "xMax")), std::stod(attribute(line, "yMax")),
                         unescaped(line.substr(start, line.rfind('<') - start))});
    }
    return pages;
}

struct Sums {
    std::int64_t debe = 0, haber = 0;
    bool operator==(const Sums&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Sums& s) {
    return out << "Debe " << s.debe << " Haber " << s.haber;
}

// What one printed page says, its amounts assigned to the Debe or Haber column by the
// column headings' right edges (the amounts are right-aligned under them).
struct PageReading {
    Sums lines; // the entry lines printed on the page
    int lineCount = 0;
    std::optional<Sums> broughtForward, carriedForward, grandTotals;
};

PageReading readPage(const Page& page) {
    PageReading r;
    double debeEdge = 0, haberEdge = 0;
    for (const Row& row : page)
        for (const Word& w : row.words) {
            if (w.text == "Debe") debeEdge = w.xMax;
            if (w.text == "Haber") haberEdge = w.xMax;
        }
    const auto sumsOf = [&](const Row& row) {
        Sums s;
        for (const Word& w : row.words)
            if (const auto cents = centsOf(w.text))
                (std::abs(w.xMax - debeEdge) < std::abs(w.xMax - haberEdge) ? s.debe : s.haber) +=
                    *cents;
        return s;
    };
    static const std::regex code("^\\d{4}$");
    for (const Row& row : page) {
        const std::string& first = row.words.front().text;
        if (row.has("Viene")) {
            r.broughtForward = sumsOf(row);
        } else if (first == "Transporte") {
            r.carriedForward = sumsOf(row);
        } else if (row.has("Totales") && row.has("generales")) {
            r.grandTotals = sumsOf(row);
        } else if (std::regex_match(first, code) && !row.has("Total")) {
            const Sums s = sumsOf(row);
            r.lines.debe += s.debe;
            r.lines.haber += s.haber;
            ++r.lineCount;
        }
    }
    return r;
}

struct PagesCase {
    const char* name;
    const char* verb;
    const char* options;
};

class JournalPages : public BooksCli, public testing::WithParamInterface<PagesCase> {
protected:
    // 45 entries in June: two debits and a credit each, every seventh with eight debits so
    // that entries break across pages, and one of 1.234.567.890.123,45. Returns the number
    // of lines and their sums.
    std::pair<int, Sums> addJune() {
        auto db = openExercise();
        Sums sums;
        int lines = 0;
        const auto line = [&](int entry, const char* account, std::int64_t debe,
                              std::int64_t haber) {
            db->execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, "
                        "Haber) VALUES (" +
                        std::to_string(entry) + ", #06/" + std::to_string(entry % 28 + 1) +
                        "/2024#, '" + account + "', 'Linea', " + decimal(debe) + ", " +
                        decimal(haber) + ")");
            sums.debe += debe;
            sums.haber += haber;
            ++lines;
        };
        for (int i = 0; i < 45; ++i) {
            const int entry = 100 + i;
            db->execute("INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (" +
                        std::to_string(entry) + ", #06/" + std::to_string(entry % 28 + 1) +
                        "/2024#, 'AS', 'Generado " + std::to_string(i) + "')");
            const int debits = i % 7 == 3 ? 8 : 2;
            std::int64_t total = 0;
            for (int d = 0; d < debits; ++d) {
                const std::int64_t amount =
                    i == 20 && d == 0 ? 123456789012345 : 1000 + (i * 7919 + d * 104729) % 99999;
                line(entry, d % 2 ? "1102" : "1101", amount, 0);
                total += amount;
            }
            line(entry, "4101", 0, total);
        }
        return {lines, sums};
    }
    static std::string decimal(std::int64_t cents) {
        return std::to_string(cents / 100) + "." + std::to_string(cents % 100 / 10) +
               std::to_string(cents % 10);
    }
};

TEST_P(JournalPages, TransporteCarriesTheSumsOfEveryLinePrintedSoFar) {
    const auto [lineCount, totals] = addJune();
    const std::string pdf = std::string(GetParam().name) + ".pdf";
    const CliRun run =
        report(GetParam().verb, "pdf", pdf,
               std::string("--desde 01/06/2024 --hasta 30/06/2024 ") + GetParam().options);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string html = dir.file(pdf + ".html");
    ASSERT_EQ(std::system(("pdftotext -bbox '" + dir.file(pdf) + "' '" + html + "'").c_str()), 0);
    const std::vector<Page> pages = pagesOf(zorv::test::readFile(html));
    ASSERT_GE(pages.size(), 3u);

    Sums printed;
    int printedLines = 0;
    std::optional<Sums> carried;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const PageReading page = readPage(pages[p]);
        EXPECT_EQ(page.broughtForward, carried); // none on the first page
        printed.debe += page.lines.debe;
        printed.haber += page.lines.haber;
        printedLines += page.lineCount;
        const bool last = p + 1 == pages.size();
        if (last) {
            EXPECT_FALSE(page.carriedForward);
            EXPECT_EQ(page.grandTotals, printed);
        } else {
            ASSERT_TRUE(page.carriedForward);
            EXPECT_EQ(*page.carriedForward, printed);
            EXPECT_FALSE(page.grandTotals);
        }
        carried = page.carriedForward;
    }
    EXPECT_EQ(printedLines, lineCount);
    EXPECT_EQ(printed, totals);
}

INSTANTIATE_TEST_SUITE_P(Books, JournalPages,
                         testing::Values(PagesCase{"diario_a4", "diario", ""},
                                         PagesCase{"copiativo_carta", "copiativo",
                                                   "--carta --comenzar-en 500 --folio-inicial 31"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
