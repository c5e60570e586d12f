// Fonts, number formats and XF records of the workbook writer.
#include "report/export/biff8_styles.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zorv::report::biff8 {

namespace {

constexpr std::uint16_t kFont = 0x0031;
constexpr std::uint16_t kFormat = 0x041E;
constexpr std::uint16_t kXf = 0x00E0;
constexpr std::uint16_t kStyle = 0x0293;
// Font index 4 does not exist in BIFF: the fifth FONT record is font 5.
constexpr std::uint16_t kBoldFont = 5;
constexpr std::uint16_t kFirstCustomFormat = 164;
// Number formats by decimals: General, then "#,##0.0" ... "#,##0.0000".
constexpr int kFormatCount = 5;
constexpr std::uint16_t kGeneral = 0;
constexpr std::uint16_t kBuiltinTwoDecimals = 4;

std::uint16_t formatIndex(int decimals) {
    if (decimals == 0) return kGeneral;
    if (decimals == 2) return kBuiltinTwoDecimals;
    return std::uint16_t(kFirstCustomFormat + decimals);
}

QString formatCode(int decimals) {
    return QStringLiteral("#,##0.") + QString(decimals, u'0');
}

Body font(bool bold) {
    Body b;
    // Bit 0 of the flags repeats "bold" for readers that still look at it.
    b.u16(200).u16(bold ? 1 : 0).u16(0x7FFF).u16(bold ? 700 : 400).u16(0).u8(0).u8(2).u8(0).u8(0);
    return b.shortString(QStringLiteral("Arial"));
}

// One XF: 20 bytes; style XFs (the first 15) stand for themselves, cell XFs use the
// Normal style and mark their font and format as their own.
Body xf(std::uint16_t fontIndex, std::uint16_t format, bool isStyle) {
    Body b;
    b.u16(fontIndex).u16(format).u16(isStyle ? 0xFFF5 : 0x0001).u8(0x20).u8(0).u8(0);
    b.u8(isStyle ? (fontIndex == 0 ? 0x00 : 0xF4) : 0xFC);
    return b.u32(0).u32(0).u16(0x20C0);
}

} // namespace

CellStyles::CellStyles(std::vector<int> columnDecimals)
    : m_columnDecimals(std::move(columnDecimals)) {}

// Cell XFs follow the 15 style XFs: two per format (plain, bold), General first.
std::uint16_t CellStyles::textXf(bool bold) const {
    return kDefaultCellXf + (bold ? 1 : 0);
}

std::uint16_t CellStyles::numberXf(int column, bool bold) const {
    const int decimals = m_columnDecimals[std::size_t(column)];
    return std::uint16_t(kDefaultCellXf + decimals * 2 + (bold ? 1 : 0));
}

void CellStyles::writeGlobals(RecordStream& book) const {
    for (int i = 0; i < 4; ++i)
        book.record(kFont, font(false));
    book.record(kFont, font(true));
    for (int d = 1; d < kFormatCount; ++d)
        if (formatIndex(d) >= kFirstCustomFormat)
            book.record(kFormat, Body().u16(formatIndex(d)).longString(formatCode(d)));
    for (int i = 0; i < kDefaultCellXf; ++i)
        book.record(kXf, xf(i == 0 ? 0 : std::uint16_t(1 + (i - 1) % 2), kGeneral, true));
    for (int d = 0; d < kFormatCount; ++d) {
        book.record(kXf, xf(0, formatIndex(d), false));
        book.record(kXf, xf(kBoldFont, formatIndex(d), false));
    }
    // The built-in "Normal" style on XF 0.
    book.record(kStyle, Body().u16(0x8000).u8(0).u8(0xFF));
}

} // namespace zorv::report::biff8
