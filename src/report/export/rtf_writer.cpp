// The word-processor export: one RTF table, a row per sheet row, in Arial 9 on A4 (landscape
// when the columns are wider than a portrait page).
#include "report/export/rtf_writer.h"

#include "report/export/atomic_output.h"

#include <algorithm>
#include <cmath>

namespace zorv::report {

namespace {

constexpr int kPaperShortTwips = 11906; // A4
constexpr int kPaperLongTwips = 16838;
constexpr int kMarginTwips = 850; // 1.5 cm
constexpr int kDefaultColumnTwips = 1440;
constexpr int kCellPaddingTwips = 57;

// The Windows-1252 byte of a character outside ASCII, for the \'xx fallback that readers
// without Unicode show; '?' when there is none.
char windows1252(char16_t c) {
    if (c >= 0xA0 && c <= 0xFF) return char(c);
    static const char16_t k80to9F[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    for (int i = 0; i < 32; ++i)
        if (k80to9F[i] == c) return char(0x80 + i);
    return '?';
}

// Text as RTF: control characters escaped; outside ASCII as \uN (signed 16-bit) followed by
// its \'xx fallback, which \uc1 tells readers to skip. A bare "\uN?" would let some readers
// swallow the character after it.
QByteArray escape(const QString& text) {
    QByteArray out;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(c);
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c == u'\n') {
            out += "\\line ";
        } else if (c < 0x20) {
            continue;
        } else if (c < 0x80) {
            out += char(c);
        } else {
            out += "\\u" + QByteArray::number(int(std::int16_t(c))) + "\\'" +
                   QByteArray::number(std::uint8_t(windows1252(c)), 16).rightJustified(2, '0');
        }
    }
    return out;
}

// "1.521,28": thousands points and decimal comma. A column of whole numbers (entry
// numbers, counts) shows them without grouping, as a spreadsheet's General form does.
QString formatNumber(double value, int decimals) {
    QString digits = QString::number(std::fabs(value), 'f', decimals);
    QString whole = digits.section(u'.', 0, 0);
    const QString fraction = digits.section(u'.', 1, 1);
    if (decimals > 0)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, u'.');
    // A value that rounds to zero shows no sign.
    const bool negative = value < 0 && std::any_of(digits.begin(), digits.end(),
                                                   [](QChar c) { return c >= u'1' && c <= u'9'; });
    return (negative ? QStringLiteral("-") : QString()) + whole +
           (fraction.isEmpty() ? QString() : u',' + fraction);
}

class RtfBuilder {
public:
    explicit RtfBuilder(const Sheet& sheet)
        : m_sheet(sheet)
        , m_decimals(columnDecimals(sheet))
        , m_columns(int(m_decimals.size())) {}

    QByteArray build() {
        m_out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
        m_out += "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n";
        m_out += "{\\info{\\title " + escape(m_sheet.name) + "}}\n";
        writePage();
        for (const auto& row : m_sheet.rows)
            writeRow(row);
        m_out += "\\pard\\plain\\f0\\fs18\\par\n}\n";
        return m_out;
    }

private:
    void writePage() {
        m_rightEdges.clear();
        int edge = 0;
        for (int c = 0; c < m_columns; ++c) {
            edge += columnTwips(c);
            m_rightEdges.push_back(edge);
        }
        const bool landscape = edge > kPaperShortTwips - 2 * kMarginTwips;
        const int width = landscape ? kPaperLongTwips : kPaperShortTwips;
        const int height = landscape ? kPaperShortTwips : kPaperLongTwips;
        m_out += "\\paperw" + QByteArray::number(width) + "\\paperh" + QByteArray::number(height);
        m_out += "\\margl" + QByteArray::number(kMarginTwips) + "\\margr" +
                 QByteArray::number(kMarginTwips) + "\\margt" + QByteArray::number(kMarginTwips) +
                 "\\margb" + QByteArray::number(kMarginTwips);
        if (landscape) m_out += "\\landscape";
        m_out += '\n';
    }

    int columnTwips(int column) const {
        const auto& widths = m_sheet.columnWidthsPoints;
        if (std::size_t(column) < widths.size() && widths[std::size_t(column)] > 0)
            return int(std::lround(widths[std::size_t(column)] * 20.0));
        return kDefaultColumnTwips;
    }

    void writeRow(const std::vector<SheetCell>& row) {
        m_out += "\\trowd\\trgaph" + QByteArray::number(kCellPaddingTwips) + "\\trleft0";
        for (int edge : m_rightEdges)
            m_out += "\\cellx" + QByteArray::number(edge);
        m_out += '\n';
        for (int c = 0; c < m_columns; ++c)
            writeCell(std::size_t(c) < row.size() ? row[std::size_t(c)] : SheetCell{}, c);
        m_out += "\\row\n";
    }

    void writeCell(const SheetCell& cell, int column) {
        QByteArray content;
        bool right = false;
        if (const auto* text = std::get_if<QString>(&cell.value)) {
            content = escape(*text);
        } else if (const auto* number = std::get_if<double>(&cell.value)) {
            if (std::isfinite(*number))
                content = escape(formatNumber(*number, m_decimals[std::size_t(column)]));
            right = true;
        }
        m_out +=
            right ? "\\pard\\intbl\\qr\\plain\\f0\\fs18 " : "\\pard\\intbl\\ql\\plain\\f0\\fs18 ";
        if (cell.bold && !content.isEmpty())
            m_out += "{\\b " + content + "}";
        else
            m_out += content;
        m_out += "\\cell\n";
    }

    const Sheet& m_sheet;
    std::vector<int> m_decimals;
    int m_columns;
    std::vector<int> m_rightEdges;
    QByteArray m_out;
};

} // namespace

bool writeRtfDocument(const Sheet& sheet, const QString& path, QString* error) {
    AtomicOutput file;
    if (!file.open(path, error)) return false;
    file.device().write(RtfBuilder(sheet).build());
    return file.commit(error);
}

} // namespace zorv::report
