// The workbook writer: BIFF8 worksheets of 65 536 rows each, written to a temporary file
// as the rows arrive, the shared strings to another, and the workbook globals (fonts,
// formats, cell styles, sheet list) in memory; the three are joined into the compound
// file's stream at the end.
#include "report/export/biff8_writer.h"

#include "report/export/atomic_output.h"
#include "report/export/biff8_records.h"
#include "report/export/biff8_styles.h"
#include "report/export/ole_container.h"

#include <QFile>
#include <QTemporaryFile>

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
// Streams under 4 KiB would land in the compound file's small-block area, which some
// readers do not expect for a workbook; the stream is padded past it.
constexpr int kMinStreamSize = 4096;

// The caller picks the kind: writeHead opens the globals with 0x0005, and startWorksheet opens
// each worksheet with 0x0010.
Body bof(std::uint16_t kind) {
    Body b;
    b.u16(0x0600).u16(kind).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x00000006);
    return b;
}

// Sheet names hold at most 31 characters and none of : \ / ? * [ ].
QString sheetName(const QString& base, int part) {
    // Forbidden characters become underscores, and a name that is empty after trimming falls back
    // to "Hoja".
    QString name = base.trimmed();
    for (QChar& c : name)
        if (QStringLiteral(":\\/?*[]").contains(c)) c = u'_';
    if (name.isEmpty()) name = QStringLiteral("Hoja");
    if (part == 0) return name.left(31);
    // Later parts get a 1-based suffix within the 31-character limit. A 40-character name for part
    // 2 keeps 27 characters plus " (3)", and "A/B" for part 1 becomes "A_B (2)".
    const QString suffix = QStringLiteral(" (%1)").arg(part + 1);
    return name.left(31 - suffix.size()) + suffix;
}

// Column width in 1/256 of the default character (7 pixels of Arial 10 at 96 dpi, plus
// 5 pixels of padding).
std::uint16_t columnUnits(double points) {
    // 72 points are 96 pixels, and (96 - 5) / 7 = 13 characters, or 3328 units. Widths under the
    // padding give 0, and the result is capped at 255 characters.
    const double pixels = points * 96.0 / 72.0;
    const double characters = std::max(0.0, (pixels - 5.0) / 7.0);
    return std::uint16_t(std::min(255.0 * 256.0, std::round(characters * 256.0)));
}

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

QString cannotWrite(const QString& path, const QString& reason) {
    return QStringLiteral("No se pudo crear el archivo %1: %2").arg(path, reason);
}

} // namespace

void Biff8Plan::addRow(const std::vector<SheetCell>& row) {
    // Rows fill sheets of kBiff8MaxRowsPerSheet in turn, so row kBiff8MaxRowsPerSheet is the first
    // of sheet 1. A sheet's widest row later sizes its DIMENSIONS.
    const auto sheet = std::size_t(m_rows / kBiff8MaxRowsPerSheet);
    if (sheet >= m_sheetWidths.size()) m_sheetWidths.resize(sheet + 1, 0);
    m_sheetWidths[sheet] = std::max(m_sheetWidths[sheet], int(row.size()));
    ++m_rows;
    widenColumnDecimals(m_decimals, row);
    for (const SheetCell& cell : row)
        if (const auto* s = std::get_if<QString>(&cell.value); s && !s->isEmpty())
            m_texts = std::max(m_texts, m_texts + 1); // stays at the top when it overflows
}

int Biff8Plan::widestRow(int sheet) const {
    return std::size_t(sheet) < m_sheetWidths.size() ? m_sheetWidths[std::size_t(sheet)] : 0;
}

int Biff8Plan::widestRow() const {
    return m_sheetWidths.empty() ? 0
                                 : *std::max_element(m_sheetWidths.begin(), m_sheetWidths.end());
}

struct Biff8WorkbookWriter::State {
    State(const Biff8Plan& plan, QString name, std::vector<double> widths)
        : plan(plan)
        , styles(plan.columnDecimals())
        , name(std::move(name))
        , widths(std::move(widths))
        , cells(cellsFile) {}

    // The plan is held by reference, so it must outlive the writer and describe the same rows that
    // addRow later receives.
    const Biff8Plan& plan;
    biff8::CellStyles styles;
    QString name;
    std::vector<double> widths;
    QString path;
    QTemporaryFile cellsFile;
    QTemporaryFile stringsFile;
    // The writer is built over cellsFile, which is declared before it and so constructed first.
    // Reordering these members would hand the writer an unconstructed file.
    biff8::RecordWriter cells;
    // This is created in begin() after the head is written, because the string table's stream
    // position is the head's size.
    std::unique_ptr<biff8::SharedStringWriter> strings;
    RecordStream head;                      // globals up to the sheet list
    std::vector<std::int64_t> boundOffsets; // in `head`, each worksheet's start
    std::vector<std::int64_t> sheetStarts;  // in `cellsFile`
    std::int64_t row = 0;

    void writeHead();
    void startWorksheet(int part);
    void endWorksheet(int part);
    void writeColumnWidths();
    void writeRow(std::uint16_t r, const std::vector<SheetCell>& row);
    bool writeCompoundFile(QString* error);
};

void Biff8WorkbookWriter::State::writeHead() {
    head.record(kBof, bof(0x0005));
    head.record(kCodepage, Body().u16(1200));
    head.record(
        kWindow1,
        Body().u16(0x0168).u16(0x001E).u16(0x3A5C).u16(0x2328).u16(0x0038).u16(0).u16(0).u16(1).u16(
            600));
    head.record(kDateMode, Body().u16(0));
    styles.writeGlobals(head);
    // One BOUNDSHEET per planned sheet is written before any row. Its u32 placeholder sits at
    // head.size() + 4, just past the record header, and writeCompoundFile fills it in.
    for (int p = 0; p < plan.sheetCount(); ++p) {
        boundOffsets.push_back(head.size() + 4);
        head.record(kBoundSheet, Body().u32(0).u8(0).u8(0).shortString(sheetName(name, p)));
    }
}

void Biff8WorkbookWriter::State::startWorksheet(int part) {
    // This is the number of rows the part holds. With 70 000 rows and parts of 65 536, part 0
    // holds 65 536 and part 1 holds 4 464; a part past the last row holds 0.
    const std::int64_t first = std::int64_t(part) * kBiff8MaxRowsPerSheet;
    const std::int64_t rows =
        std::clamp<std::int64_t>(plan.rowCount() - first, 0, kBiff8MaxRowsPerSheet);
    // The start is recorded as a position in cellsFile, and writeCompoundFile later shifts it by
    // the size of the globals.
    sheetStarts.push_back(cells.position());
    cells.record(kBof, bof(0x0010));
    cells.record(kDimensions, Body()
                                  .u32(0)
                                  .u32(std::uint32_t(rows))
                                  .u16(0)
                                  .u16(std::uint16_t(plan.widestRow(part)))
                                  .u16(0));
    writeColumnWidths();
}

void Biff8WorkbookWriter::State::endWorksheet(int part) {
    const std::uint16_t selected = part == 0 ? 0x0600 : 0;
    cells.record(kWindow2,
                 Body().u16(0x00B6 | selected).u16(0).u16(0).u32(0x40).u16(0).u16(0).u32(0));
    cells.record(kEof, Body());
}

void Biff8WorkbookWriter::State::writeColumnWidths() {
    // At most kBiff8MaxColumns widths are written. Widths that are zero, negative or NaN are
    // skipped, which leaves those columns at the reader's default.
    const auto count = std::min<std::size_t>(widths.size(), kBiff8MaxColumns);
    for (std::size_t c = 0; c < count; ++c) {
        const double points = widths[c];
        if (!(points > 0)) continue;
        cells.record(kColInfo, Body()
                                   .u16(std::uint16_t(c))
                                   .u16(std::uint16_t(c))
                                   .u16(columnUnits(points))
                                   .u16(biff8::kDefaultCellXf)
                                   .u16(0)
                                   .u16(0));
    }
}

void Biff8WorkbookWriter::State::writeRow(std::uint16_t r, const std::vector<SheetCell>& row) {
    for (std::size_t c = 0; c < row.size(); ++c) {
        const SheetCell& cell = row[c];
        const auto col = std::uint16_t(c);
        const auto* text = std::get_if<QString>(&cell.value);
        // A plain empty text writes nothing, while a bold one still gets a BLANK record so the
        // cell keeps its bold style.
        if (text && text->isEmpty()) {
            // Readers differ on empty shared strings (some stop reading the table);
            // an empty text is an empty cell, as spreadsheets store it themselves.
            if (cell.bold) cells.record(kBlank, Body().u16(r).u16(col).u16(styles.textXf(true)));
        } else if (text) {
            const std::uint16_t xf = styles.textXf(cell.bold);
            cells.record(kLabelSst, Body().u16(r).u16(col).u16(xf).u32(strings->add(*text)));
        } else if (const auto* number = std::get_if<double>(&cell.value)) {
            // NaN and infinities leave the cell empty; a value that is neither text nor double
            // writes nothing.
            if (!std::isfinite(*number)) continue;
            // The format comes from the column's decimals, so every number in a column shows the
            // same number of places.
            const std::uint16_t xf = styles.numberXf(int(c), cell.bold);
            cells.record(kNumber, Body().u16(r).u16(col).u16(xf).f64(*number));
        }
    }
}

// The stream is the globals (head, string table, EXTSST, EOF) and then the worksheets;
// the sheet list in the head points at each worksheet's absolute position.
bool Biff8WorkbookWriter::State::writeCompoundFile(QString* error) {
    RecordStream tail;
    // finish() places EXTSST in `tail`, and the EOF after it closes the globals. Both record
    // writers must be flushed before the file sizes below are read.
    bool ok = strings->finish(tail);
    tail.record(kEof, Body());
    // The cells are flushed first, even when the strings already failed, and either failure fails
    // the whole write.
    ok = cells.flush() && ok;
    if (!ok) {
        setError(error, cannotWrite(path, QStringLiteral("no se pudo escribir el archivo "
                                                         "temporal")));
        return false;
    }
    // Worksheets follow the globals. With a 1 000-byte head, 5 000 bytes of strings and a 50-byte
    // tail, cellsStart is 6 050, so a sheet at offset 0 of cellsFile begins at 6 050.
    const std::int64_t cellsStart = head.size() + stringsFile.size() + tail.size();
    for (std::size_t p = 0; p < boundOffsets.size(); ++p)
        head.patchU32(boundOffsets[p], std::uint32_t(cellsStart + sheetStarts[p]));
    const std::int64_t total = cellsStart + cellsFile.size();
    // The compound file is built in the temporary file and moves over `path` only in commit(), so
    // every earlier return leaves the target as it was.
    AtomicOutput file;
    if (!file.open(path, error)) return false;
    CompoundFileWriter out;
    QString reason;
    // The order of these writes is the stream layout, and it must match the offsets just computed.
    if (out.open(file.temporaryPath(), "Workbook", &reason)) {
        out.write(head.bytes());
        out.copyFrom(stringsFile);
        out.write(tail.bytes());
        out.copyFrom(cellsFile);
        if (total < kMinStreamSize) out.write(QByteArray(int(kMinStreamSize - total), '\0'));
        if (out.close(&reason)) return file.commit(error);
    }
    // A system error from the compound writer gets AtomicOutput's message for it; otherwise the
    // writer's own reason is shown.
    setError(error, out.systemError() != 0 ? file.describeSystemError(out.systemError())
                                           : cannotWrite(path, reason));
    return false;
}

Biff8WorkbookWriter::Biff8WorkbookWriter(const Biff8Plan& plan, QString name,
                                         std::vector<double> columnWidthsPoints)
    : m_state(std::make_unique<State>(plan, std::move(name), std::move(columnWidthsPoints))) {}

Biff8WorkbookWriter::~Biff8WorkbookWriter() = default;

bool Biff8WorkbookWriter::begin(const QString& path, QString* error) {
    State& s = *m_state;
    s.path = path;
    // More columns than a BIFF8 sheet holds are refused before any file is opened.
    if (s.plan.widestRow() > kBiff8MaxColumns) {
        setError(error, cannotWrite(path, QStringLiteral("una hoja de Excel 97 admite hasta "
                                                         "256 columnas")));
        return false;
    }
    for (QTemporaryFile* file : {&s.cellsFile, &s.stringsFile}) {
        if (!file->open()) {
            setError(error, cannotWrite(path, file->errorString()));
            return false;
        }
    }
    s.writeHead();
    s.strings = std::make_unique<biff8::SharedStringWriter>(s.stringsFile, s.head.size(),
                                                            s.plan.textCount());
    // Sheet 0 is opened here, so sheetStarts is never empty when finish() follows a successful
    // begin().
    s.startWorksheet(0);
    return true;
}

void Biff8WorkbookWriter::addRow(const std::vector<SheetCell>& row) {
    State& s = *m_state;
    const int part = int(s.row / kBiff8MaxRowsPerSheet);
    if (part >= s.plan.sheetCount()) return;
    // At each multiple of kBiff8MaxRowsPerSheet after the first, the previous sheet is closed and
    // the next one opened. Row 65 536 becomes row 0 of sheet 1, so the row number always fits its
    // 16-bit field.
    if (part > 0 && s.row % kBiff8MaxRowsPerSheet == 0) {
        s.endWorksheet(part - 1);
        s.startWorksheet(part);
    }
    s.writeRow(std::uint16_t(s.row % kBiff8MaxRowsPerSheet), row);
    ++s.row;
}

bool Biff8WorkbookWriter::finish(QString* error) {
    State& s = *m_state;
    // Worksheets the rows did not reach are still listed: they stay empty.
    const int reached = int(s.sheetStarts.size());
    // This closes the last sheet the rows reached, then writes an empty worksheet for each planned
    // sheet left over, so every BOUNDSHEET points at a worksheet.
    s.endWorksheet(reached - 1);
    for (int p = reached; p < s.plan.sheetCount(); ++p) {
        s.startWorksheet(p);
        s.endWorksheet(p);
    }
    return s.writeCompoundFile(error);
}

bool writeBiff8Workbook(const Sheet& sheet, const QString& path, QString* error) {
    // The same rows are read twice, because the head cannot be written until the plan has every
    // row's width, decimals and text count.
    Biff8Plan plan;
    for (const auto& row : sheet.rows)
        plan.addRow(row);
    Biff8WorkbookWriter writer(plan, sheet.name, sheet.columnWidthsPoints);
    if (!writer.begin(path, error)) return false;
    for (const auto& row : sheet.rows)
        writer.addRow(row);
    return writer.finish(error);
}

} // namespace zorv::report
