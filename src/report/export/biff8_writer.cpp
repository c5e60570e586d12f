// The workbook writer: lays a Sheet out as BIFF8 worksheets (65 536 rows each), with
// the workbook globals (fonts, formats, cell styles, sheet list, shared strings), and
// stores the stream in an OLE2 compound file.
#include "report/export/biff8_writer.h"

#include "report/export/biff8_records.h"
#include "report/export/biff8_styles.h"
#include "report/export/ole_container.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace zorv::report {

namespace {

using biff8::Body;
using biff8::RecordStream;

constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kCodepage = 0x0042;
constexpr std::uint16_t kWindow1 = 0x003D;
constexpr std::uint16_t kDateMode = 0x0022;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kDimensions = 0x0200;
constexpr std::uint16_t kColInfo = 0x007D;
constexpr std::uint16_t kLabelSst = 0x00FD;
constexpr std::uint16_t kNumber = 0x0203;
constexpr std::uint16_t kBlank = 0x0201;
constexpr std::uint16_t kWindow2 = 0x023E;
constexpr int kMaxColumns = 256;
// Streams under 4 KiB would land in the compound file's small-block area, which some
// readers do not expect for a workbook; the stream is padded past it.
constexpr int kMinStreamSize = 4096;

Body bof(std::uint16_t kind) {
    Body b;
    b.u16(0x0600).u16(kind).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x00000006);
    return b;
}

// Sheet names hold at most 31 characters and none of : \ / ? * [ ].
QString sheetName(const QString& base, int part) {
    QString name = base.trimmed();
    for (QChar& c : name)
        if (QStringLiteral(":\\/?*[]").contains(c)) c = u'_';
    if (name.isEmpty()) name = QStringLiteral("Hoja");
    if (part == 0) return name.left(31);
    const QString suffix = QStringLiteral(" (%1)").arg(part + 1);
    return name.left(31 - suffix.size()) + suffix;
}

int widestRow(const Sheet& sheet, std::size_t first, std::size_t last) {
    std::size_t widest = 0;
    for (std::size_t r = first; r < last; ++r)
        widest = std::max(widest, sheet.rows[r].size());
    return int(widest);
}

// Column width in 1/256 of the default character (7 pixels of Arial 10 at 96 dpi, plus
// 5 pixels of padding).
std::uint16_t columnUnits(double points) {
    const double pixels = points * 96.0 / 72.0;
    const double characters = std::max(0.0, (pixels - 5.0) / 7.0);
    return std::uint16_t(std::min(255.0 * 256.0, std::round(characters * 256.0)));
}

class WorkbookBuilder {
public:
    explicit WorkbookBuilder(const Sheet& sheet)
        : m_sheet(sheet)
        , m_styles(sheet) {}

    QByteArray build() {
        const int parts = std::max<int>(
            1, int((m_sheet.rows.size() + kBiff8MaxRowsPerSheet - 1) / kBiff8MaxRowsPerSheet));
        std::vector<RecordStream> sheets(parts);
        for (int p = 0; p < parts; ++p)
            writeWorksheet(sheets[p], p);
        RecordStream book;
        writeGlobals(book, parts);
        for (int p = 0; p < parts; ++p) {
            book.patchU32(m_sheetOffsets[p], std::uint32_t(book.size()));
            book.append(sheets[p]);
        }
        QByteArray bytes = book.bytes();
        if (bytes.size() < kMinStreamSize)
            bytes.append(QByteArray(kMinStreamSize - bytes.size(), '\0'));
        return bytes;
    }

private:
    void writeGlobals(RecordStream& book, int parts) {
        book.record(kBof, bof(0x0005));
        book.record(kCodepage, Body().u16(1200));
        book.record(kWindow1, Body()
                                  .u16(0x0168)
                                  .u16(0x001E)
                                  .u16(0x3A5C)
                                  .u16(0x2328)
                                  .u16(0x0038)
                                  .u16(0)
                                  .u16(0)
                                  .u16(1)
                                  .u16(600));
        book.record(kDateMode, Body().u16(0));
        m_styles.writeGlobals(book);
        for (int p = 0; p < parts; ++p) {
            m_sheetOffsets.push_back(book.size() + 4);
            book.record(kBoundSheet,
                        Body().u32(0).u8(0).u8(0).shortString(sheetName(m_sheet.name, p)));
        }
        m_strings.write(book);
        book.record(kEof, Body());
    }

    void writeWorksheet(RecordStream& out, int part) {
        const std::size_t first = std::size_t(part) * kBiff8MaxRowsPerSheet;
        const std::size_t last =
            std::min(m_sheet.rows.size(), first + std::size_t(kBiff8MaxRowsPerSheet));
        out.record(kBof, bof(0x0010));
        out.record(kDimensions, Body()
                                    .u32(0)
                                    .u32(std::uint32_t(last - first))
                                    .u16(0)
                                    .u16(std::uint16_t(widestRow(m_sheet, first, last)))
                                    .u16(0));
        writeColumnWidths(out);
        for (std::size_t r = first; r < last; ++r)
            writeRow(out, std::uint16_t(r - first), m_sheet.rows[r]);
        const std::uint16_t selected = part == 0 ? 0x0600 : 0;
        out.record(kWindow2,
                   Body().u16(0x00B6 | selected).u16(0).u16(0).u32(0x40).u16(0).u16(0).u32(0));
        out.record(kEof, Body());
    }

    void writeColumnWidths(RecordStream& out) const {
        const auto count = std::min<std::size_t>(m_sheet.columnWidthsPoints.size(), kMaxColumns);
        for (std::size_t c = 0; c < count; ++c) {
            const double points = m_sheet.columnWidthsPoints[c];
            if (!(points > 0)) continue;
            out.record(kColInfo, Body()
                                     .u16(std::uint16_t(c))
                                     .u16(std::uint16_t(c))
                                     .u16(columnUnits(points))
                                     .u16(biff8::kDefaultCellXf)
                                     .u16(0)
                                     .u16(0));
        }
    }

    void writeRow(RecordStream& out, std::uint16_t row, const std::vector<SheetCell>& cells) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const SheetCell& cell = cells[c];
            const auto col = std::uint16_t(c);
            const auto* text = std::get_if<QString>(&cell.value);
            if (text && text->isEmpty()) {
                // Readers differ on empty shared strings (some stop reading the table);
                // an empty text is an empty cell, as spreadsheets store it themselves.
                if (cell.bold)
                    out.record(kBlank, Body().u16(row).u16(col).u16(m_styles.textXf(true)));
            } else if (text) {
                const std::uint16_t xf = m_styles.textXf(cell.bold);
                out.record(kLabelSst, Body().u16(row).u16(col).u16(xf).u32(m_strings.add(*text)));
            } else if (const auto* number = std::get_if<double>(&cell.value)) {
                if (!std::isfinite(*number)) continue;
                const std::uint16_t xf = m_styles.numberXf(int(c), cell.bold);
                out.record(kNumber, Body().u16(row).u16(col).u16(xf).f64(*number));
            }
        }
    }

    const Sheet& m_sheet;
    biff8::CellStyles m_styles;
    biff8::SharedStrings m_strings;
    std::vector<std::int64_t> m_sheetOffsets;
};

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

QString cannotWrite(const QString& path, const QString& reason) {
    return QStringLiteral("No se pudo crear el archivo %1: %2").arg(path, reason);
}

} // namespace

bool writeBiff8Workbook(const Sheet& sheet, const QString& path, QString* error) {
    if (widestRow(sheet, 0, sheet.rows.size()) > kMaxColumns) {
        setError(error, cannotWrite(path, QStringLiteral("una hoja de Excel 97 admite hasta "
                                                         "256 columnas")));
        return false;
    }
    const QByteArray stream = WorkbookBuilder(sheet).build();
    QString reason;
    if (!writeCompoundFile(path, "Workbook", stream, &reason)) {
        setError(error, cannotWrite(path, reason));
        return false;
    }
    return true;
}

} // namespace zorv::report
