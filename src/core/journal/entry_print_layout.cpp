// Page layout of a printed journal entry, in twips.
#include "core/journal/entry_print_layout.h"

#include "core/common/formats.h"

namespace zorv {

namespace {

// Column x positions in twips from the printable left edge. kLineStep is the fixed advance after
// each work line.
constexpr int kLeft = 200;
constexpr int kRight = 10900;
constexpr int kNameX = 1500;
constexpr int kDescriptionX = 4500;
constexpr int kDebitX = 8250;
constexpr int kCreditX = 9600;
constexpr int kLineStep = 180;

// The default PrintFont is plain Arial 9. kBold is the same size in bold and is used for heads and
// totals.
const PrintFont kPlain{};
const PrintFont kBold{QStringLiteral("Arial"), 9, true, false};

// "##########0.00": two decimals, no thousands points; text that is not an amount prints
// as it is.
QString amountText(const QString& cell) {
    // Text that cellAmount cannot read is printed trimmed as typed, so a bad cell still shows what
    // the user entered.
    const auto amount = cellAmount(cell);
    if (!amount) return cell.trimmed();
    // Rounded first, then written with "," as the decimal mark and no thousands separator.
    return formatNumber(roundAmount(*amount), 2, QStringLiteral(","), QString());
}

QString totalText(jet::Currency amount) {
    return formatNumber(roundAmount(amount), 2, QStringLiteral(","), QString());
}

// Lays out one page after another; `y` is the current print line.
class EntryPager {
public:
    EntryPager(const EntryPrintData& entry, const PrintPageSize& size)
        : m_entry(entry)
        , m_size(size) {}

    // The first page is started before any line, so m_pages.back() in text() and rule() always has
    // a page. The totals go on whichever page is last.
    std::vector<PrintPage> run() {
        startPage();
        for (const WorkLine& line : m_entry.lines)
            printLine(line);
        printTotals();
        // The pages are moved out, so a pager lays out one entry once.
        return std::move(m_pages);
    }

private:
    void text(int x, const QString& s, const PrintFont& font = kPlain, QString alignWidthOf = {}) {
        m_pages.back().texts.push_back({x, m_y, s, font, std::move(alignWidthOf)});
    }
    void rule() { m_pages.back().rules.push_back({kLeft, kRight, m_y}); }
    // The advance uses the tallest font of the row. A 9-point row moves 9*20*115/100 = 207 twips.
    void endRow(int tallestPoints) { m_y += printLineHeight(tallestPoints); }

    // Each page restarts at y = 100. The page number is read after emplace_back, so the first page
    // shows "Página 1".
    void startPage() {
        m_pages.emplace_back();
        m_y = 100;
        text(kLeft, m_entry.exerciseName, kBold);
        text(4400, QStringLiteral("ASIENTO CONTABLE"),
             {QStringLiteral("MS Sans Serif"), 11, true, true});
        text(10000, QStringLiteral("Página ") + QString::number(m_pages.size()));
        endRow(11);
        m_y += 300;
        text(kLeft, QStringLiteral("ASIENTO: ") + m_entry.number,
             {QStringLiteral("Arial"), 10, true, false});
        text(2600, QStringLiteral("Fecha: ") + m_entry.date);
        text(6200, QStringLiteral("Detalle: ") + m_entry.description);
        endRow(10);
        m_y += 300;
        rule();
        m_y += 50;
        text(kLeft, QStringLiteral("T.Comp.: ") + m_entry.typeCode);
        text(kNameX, m_entry.typeName);
        endRow(9);
        m_y += 100;
        printHeads();
        m_y += 400;
    }

    void printHeads() {
        text(kLeft, QStringLiteral("Cuenta"), kBold);
        text(kNameX, QStringLiteral("Nombre"), kBold);
        text(kDescriptionX, QStringLiteral("Descripción Adicional"), kBold);
        text(9000, QStringLiteral("Debe"), kBold);
        text(10400, QStringLiteral("Haber"), kBold);
        endRow(9);
        rule();
    }

    void printLine(const WorkLine& line) {
        // A line with a blank account prints nothing and adds nothing to the totals. It still
        // takes its 180-twip step below, so it leaves a gap.
        if (!line.account.trimmed().isEmpty()) {
            text(kLeft, line.account.trimmed());
            text(kNameX, line.name.left(25));
            text(kDescriptionX, line.description.left(40));
            text(kDebitX, amountText(line.debit), kPlain, kAmountPicture);
            text(kCreditX, amountText(line.credit), kPlain, kAmountPicture);
            // An unreadable cell prints as text but counts as 0 in the totals.
            m_debit.units += cellAmount(line.debit).value_or(jet::Currency{}).units;
            m_credit.units += cellAmount(line.credit).value_or(jet::Currency{}).units;
        }
        m_y += kLineStep;
        // The check runs after the step, so the line that reached lastLineY stays on its page. The
        // next line starts below the new page's header.
        if (m_y >= m_size.lastLineY()) startPage();
    }

    void printTotals() {
        m_y += 280;
        rule();
        m_y += 150;
        text(kDebitX, totalText(m_debit), kBold, kAmountPicture);
        text(kCreditX, totalText(m_credit), kBold, kAmountPicture);
    }

    const EntryPrintData& m_entry;
    PrintPageSize m_size;
    std::vector<PrintPage> m_pages;
    int m_y = 0;
    jet::Currency m_debit;
    jet::Currency m_credit;
};

} // namespace

int printLineHeight(int pointSize) {
    // Points to twips (20 per point) times 1.15, truncated by integer division: 10 points gives
    // 230 and 11 gives 253.
    return pointSize * 20 * 115 / 100;
}

std::vector<PrintPage> layoutEntry(const EntryPrintData& entry, const PrintPageSize& size) {
    return EntryPager(entry, size).run();
}

} // namespace zorv
