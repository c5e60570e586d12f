// The Excel 97 workbook writer, read back by two independent readers (Debian's xlrd and
// FreeXL): the same rows, texts, numbers, bold cells and number formats; rows past 65 536
// on further worksheets; shared strings spread over CONTINUE records; and the report
// engine's row-by-row export against the sheet it lays out.
#include "report/export/biff8_writer.h"

#include "report_fixture.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <freexl.h>

#include <cmath>

namespace zorv::report {
namespace {

// Dumps every worksheet as JSON: name, rows (null for empty cells), the bold cells and
// the number format of each numeric cell's column.
const char* const kXlrdDump = R"(
import json, struct, sys, xlrd
from xlrd import compdoc
book = xlrd.open_workbook(sys.argv[1], formatting_info=True, on_demand=True)
# EXTSST: each bucket must point at the start of the text it names, inside SST/CONTINUE.
stream = compdoc.CompDoc(open(sys.argv[1], "rb").read()).get_named_stream("Workbook")
pos, ext = 0, None
while pos + 4 <= len(stream) and ext is None:
    kind, size = struct.unpack_from("<HH", stream, pos)
    if kind == 0xFF:
        ext = stream[pos + 4:pos + 4 + size]
    pos += 4 + size
per = struct.unpack_from("<H", ext, 0)[0]
buckets = []
for k in range((len(ext) - 2) // 8):
    start, offset, _ = struct.unpack_from("<IHH", ext, 2 + 8 * k)
    length = struct.unpack_from("<H", stream, start)[0]
    record = struct.unpack_from("<H", stream, start - offset)[0]
    buckets.append(record in (0xFC, 0x3C) and length == len(book._sharedstrings[k * per].encode("utf-16-le")) // 2)
out = []
for sh in book.sheets():
    rows, bold, formats = [], [], {}
    for r in range(sh.nrows):
        row = []
        for c in range(sh.ncols):
            cell = sh.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY or cell.ctype == xlrd.XL_CELL_BLANK:
                row.append(None)
                continue
            row.append(cell.value)
            xf = book.xf_list[cell.xf_index]
            if book.font_list[xf.font_index].weight >= 700:
                bold.append([r, c])
            if cell.ctype == xlrd.XL_CELL_NUMBER:
                formats[str(c)] = book.format_map[xf.format_key].format_str
        while row and row[-1] is None:
            row.pop()
        rows.append(row)
    out.append({"name": sh.name, "rows": rows, "bold": bold, "formats": formats,
                "extsst": len(buckets) if all(buckets) else -1})
print(json.dumps(out))
)";

QJsonArray readWithXlrd(const std::string& path) {
    QProcess python;
    python.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), QString::fromUtf8(kXlrdDump), QString::fromStdString(path)});
    EXPECT_TRUE(python.waitForFinished(120000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

SheetCell text(const QString& s, bool bold = false) {
    return {s, bold};
}
SheetCell number(double v, bool bold = false) {
    return {v, bold};
}
SheetCell empty() {
    return {};
}

// The JSON form of the cells a reader should see: an empty text is an empty cell, trailing
// empty cells dropped.
QJsonArray expectedRow(const std::vector<SheetCell>& row) {
    QJsonArray out;
    for (const SheetCell& cell : row) {
        const auto* s = std::get_if<QString>(&cell.value);
        if (s && !s->isEmpty())
            out.append(*s);
        else if (const auto* d = std::get_if<double>(&cell.value))
            out.append(*d);
        else
            out.append(QJsonValue::Null);
    }
    while (!out.isEmpty() && out.last().isNull())
        out.removeLast();
    return out;
}

void expectRows(const QJsonArray& actual, const Sheet& sheet, std::size_t first,
                std::size_t count) {
    ASSERT_EQ(std::size_t(actual.size()), count);
    for (std::size_t r = 0; r < count; ++r)
        ASSERT_EQ(actual[qsizetype(r)].toArray(), expectedRow(sheet.rows[first + r]))
            << "row " << first + r;
}

// Every worksheet of `book` holds the next rows of `sheet`; all rows are there.
void expectAllRows(const QJsonArray& book, const Sheet& sheet) {
    std::size_t first = 0;
    for (const QJsonValue& part : book) {
        const QJsonArray rows = part.toObject()[u"rows"].toArray();
        expectRows(rows, sheet, first, std::size_t(rows.size()));
        first += std::size_t(rows.size());
    }
    EXPECT_EQ(first, sheet.rows.size()) << sheet.name.toStdString();
}

Sheet ledgerSheet() {
    Sheet sheet;
    sheet.name = QStringLiteral("Mayor");
    sheet.columnWidthsPoints = {60, 200, 80, 80, 80};
    sheet.rows = {
        {text(QStringLiteral("Fecha"), true), text(QStringLiteral("Descripción"), true),
         text(QStringLiteral("Debe"), true), text(QStringLiteral("Haber"), true),
         text(QStringLiteral("Asiento"), true)},
        {text(QStringLiteral("01/03/2024")), text(QStringLiteral("Año niño acción")),
         number(1521.28), empty(), number(1)},
        {text(QStringLiteral("02/03/2024")), text(QStringLiteral("Cuota en € — «ÑANDÚ»")), empty(),
         number(-98765432.1), number(2)},
        {empty(), text(QString()), number(123456789012.34), number(0.0001), number(65536)},
        {text(QStringLiteral("Total"), true), empty(), number(-0.5, true), number(1e15, true)},
    };
    return sheet;
}

class Biff8WriterTest : public ::testing::Test {
protected:
    QJsonArray writeAndRead(const Sheet& sheet) {
        QString error;
        EXPECT_TRUE(writeBiff8Workbook(sheet, QString::fromStdString(m_path), &error))
            << error.toStdString();
        return readWithXlrd(m_path);
    }
    test::TempDir m_dir;
    std::string m_path = m_dir.file("Mayor.xls");
};

TEST_F(Biff8WriterTest, CellsComeBackWithTheirValuesBoldAndNumberFormats) {
    const Sheet sheet = ledgerSheet();
    const QJsonArray book = writeAndRead(sheet);
    ASSERT_EQ(book.size(), 1);
    const QJsonObject first = book[0].toObject();
    EXPECT_EQ(first[u"name"].toString(), QStringLiteral("Mayor"));
    expectRows(first[u"rows"].toArray(), sheet, 0, sheet.rows.size());

    QJsonArray bold;
    for (int c = 0; c < 5; ++c)
        bold.append(QJsonArray{0, c});
    bold.append(QJsonArray{4, 0});
    bold.append(QJsonArray{4, 2});
    bold.append(QJsonArray{4, 3});
    EXPECT_EQ(first[u"bold"].toArray(), bold);

    const QJsonObject formats = first[u"formats"].toObject();
    EXPECT_EQ(formats[u"2"].toString(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(formats[u"3"].toString(), QStringLiteral("#,##0.0000"));
    EXPECT_EQ(formats[u"4"].toString(), QStringLiteral("General"));
}

struct RowSplitCase {
    const char* name;
    std::size_t rows;
    std::vector<std::size_t> perSheet;
};

void PrintTo(const RowSplitCase& c, std::ostream* os) {
    *os << c.name;
}

class Biff8RowSplitTest : public Biff8WriterTest,
                          public ::testing::WithParamInterface<RowSplitCase> {};

// BIFF8 holds 65 536 rows per worksheet: the rest go on "<name> (2)", "<name> (3)" ...
TEST_P(Biff8RowSplitTest, RowsPastTheLimitContinueOnFurtherSheets) {
    Sheet sheet;
    sheet.name = QStringLiteral("Diario");
    for (std::size_t r = 0; r < GetParam().rows; ++r)
        sheet.rows.push_back({number(double(r) - 0.25), text(QStringLiteral("Línea %1").arg(r))});
    const QJsonArray book = writeAndRead(sheet);
    ASSERT_EQ(std::size_t(book.size()), GetParam().perSheet.size());
    std::size_t first = 0;
    for (qsizetype s = 0; s < book.size(); ++s) {
        const QJsonObject part = book[s].toObject();
        EXPECT_EQ(part[u"name"].toString(),
                  s == 0 ? QStringLiteral("Diario") : QStringLiteral("Diario (%1)").arg(s + 1));
        expectRows(part[u"rows"].toArray(), sheet, first, GetParam().perSheet[std::size_t(s)]);
        first += GetParam().perSheet[std::size_t(s)];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, Biff8RowSplitTest,
    ::testing::Values(RowSplitCase{"Empty", 0, {0}}, RowSplitCase{"Full", 65536, {65536}},
                      RowSplitCase{"OneMore", 65537, {65536, 1}},
                      RowSplitCase{"ThreeSheets", 140000, {65536, 65536, 8928}}),
    [](const auto& info) { return std::string(info.param.name); });

// Many distinct texts, some wide (outside Latin-1) and some longer than one record, so the
// string table runs over many CONTINUE records and splits strings between them.
// Texts longer than 8 000 characters spread over three or more records; FreeXL 1.0.6
// reads a text only when it spans at most two, so its check leaves them out.
Sheet manyTextsSheet(bool withVeryLongTexts = true) {
    Sheet sheet;
    sheet.name = QStringLiteral("Cuentas");
    for (int r = 0; r < 6000; ++r) {
        const QString base =
            r % 3 == 0 ? QStringLiteral("Cuenta ñandú %1 ") : QStringLiteral("Ítem € %1 ");
        sheet.rows.push_back({text(base.arg(r).repeated(1 + r % 7)), number(r * 100.5)});
    }
    if (withVeryLongTexts)
        sheet.rows.push_back(
            {text(QStringLiteral("á").repeated(20000)), text(QStringLiteral("€").repeated(9000))});
    sheet.rows.push_back(
        {text(QStringLiteral("ó").repeated(7000)), text(QStringLiteral("€").repeated(4000))});
    sheet.rows.push_back({text(QStringLiteral("Cuenta ñandú 0 "))});
    return sheet;
}

TEST_F(Biff8WriterTest, LargeStringTableSurvivesContinueRecords) {
    const Sheet sheet = manyTextsSheet();
    const QJsonArray book = writeAndRead(sheet);
    ASSERT_EQ(book.size(), 1);
    expectRows(book[0].toObject()[u"rows"].toArray(), sheet, 0, sheet.rows.size());
    // 6 004 distinct texts, 8 to a bucket of the index readers use to seek into the table.
    EXPECT_EQ(book[0].toObject()[u"extsst"].toInt(), 751);
}

struct BoundaryCase {
    const char* name;
    int roomLeft;   // bytes left in the SST record after the first text
    QString second; // the text that meets the record's end
};

void PrintTo(const BoundaryCase& c, std::ostream* os) {
    *os << c.name;
}

class Biff8StringBoundaryTest : public Biff8WriterTest,
                                public ::testing::WithParamInterface<BoundaryCase> {};

// The first text fills the SST record (8 224 bytes: 8 of counts, 3 of header, then one byte
// a character) up to `roomLeft` bytes; the second text's header or characters must then
// move to a CONTINUE record, which repeats the one-byte/two-byte flag only when a text
// goes on in it.
TEST_P(Biff8StringBoundaryTest, TextMeetingTheRecordEndReadsBackWhole) {
    const int firstLength = 8224 - 8 - 3 - GetParam().roomLeft;
    Sheet sheet;
    sheet.rows = {{text(QString(firstLength, u'a'))},
                  {text(GetParam().second)},
                  {text(QStringLiteral("después"))}};
    const QJsonArray book = writeAndRead(sheet);
    ASSERT_EQ(book.size(), 1);
    expectRows(book[0].toObject()[u"rows"].toArray(), sheet, 0, sheet.rows.size());
}

INSTANTIATE_TEST_SUITE_P(
    Records, Biff8StringBoundaryTest,
    ::testing::Values(BoundaryCase{"NoRoom", 0, QStringLiteral("ñandú")},
                      BoundaryCase{"HeaderDoesNotFit", 2, QStringLiteral("ñandú")},
                      BoundaryCase{"OnlyTheHeaderFits", 3, QStringLiteral("ñandú")},
                      BoundaryCase{"OneByteCharacterFits", 4, QStringLiteral("ñandú")},
                      BoundaryCase{"WideCharacterDoesNotFit", 4, QStringLiteral("€uro")},
                      BoundaryCase{"OneWideCharacterFits", 5, QStringLiteral("€uro")},
                      BoundaryCase{"WideSplitsOddRoom", 8, QStringLiteral("€uros y €")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Biff8WriterTest, RefusesWhatBiff8CannotHoldAndWritesNothing) {
    Sheet wide;
    wide.rows.push_back(std::vector<SheetCell>(257, number(1)));
    QString error;
    EXPECT_FALSE(writeBiff8Workbook(wide, QString::fromStdString(m_path), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("256 columnas"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_path)));

    const QString badPath = QString::fromStdString(m_dir.file("no/existe/Mayor.xls"));
    EXPECT_FALSE(writeBiff8Workbook(ledgerSheet(), badPath, &error));
    EXPECT_EQ(error, QStringLiteral("No se encuentra la carpeta de '%1'.").arg(badPath));
}

// A second reader with its own compound-file parser: the same cells, sheet by sheet.
QJsonArray readWithFreexl(const std::string& path) {
    const void* handle = nullptr;
    QJsonArray book;
    if (freexl_open(path.c_str(), &handle) != FREEXL_OK) {
        ADD_FAILURE() << "FreeXL cannot open " << path;
        return book;
    }
    unsigned int count = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count);
    for (unsigned short s = 0; s < count; ++s) {
        const char* name = nullptr;
        unsigned int rows = 0;
        unsigned short cols = 0;
        freexl_get_worksheet_name(handle, s, &name);
        freexl_select_active_worksheet(handle, s);
        freexl_worksheet_dimensions(handle, &rows, &cols);
        QJsonArray sheetRows;
        for (unsigned int r = 0; r < rows; ++r) {
            QJsonArray row;
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue cell;
                freexl_get_cell_value(handle, r, c, &cell);
                if (cell.type == FREEXL_CELL_INT)
                    row.append(double(cell.value.int_value));
                else if (cell.type == FREEXL_CELL_DOUBLE)
                    row.append(cell.value.double_value);
                else if (cell.type == FREEXL_CELL_TEXT || cell.type == FREEXL_CELL_SST_TEXT)
                    row.append(QString::fromUtf8(cell.value.text_value));
                else
                    row.append(QJsonValue::Null);
            }
            while (!row.isEmpty() && row.last().isNull())
                row.removeLast();
            sheetRows.append(row);
        }
        book.append(QJsonObject{{u"name"_qs, QString::fromUtf8(name)}, {u"rows"_qs, sheetRows}});
    }
    freexl_close(handle);
    return book;
}

TEST_F(Biff8WriterTest, FreexlReadsTheSameCells) {
    Sheet split;
    split.name = QStringLiteral("Sumas");
    for (int r = 0; r < 65540; ++r)
        split.rows.push_back({number(r * -1.5), text(QStringLiteral("Acción %1").arg(r % 50))});
    for (const Sheet& sheet : {ledgerSheet(), manyTextsSheet(false), split}) {
        QString error;
        ASSERT_TRUE(writeBiff8Workbook(sheet, QString::fromStdString(m_path), &error));
        expectAllRows(readWithFreexl(m_path), sheet);
    }
}

// The string table remembers about 100 000 texts, then forgets them and starts over, so
// a text seen again gets a second entry: each cell must still name its own text, in
// every worksheet and for both readers.
TEST_F(Biff8WriterTest, TextsPastWhatTheStringTableRemembersKeepTheirValues) {
    Sheet sheet;
    sheet.name = QStringLiteral("Libro");
    for (int r = 0; r < 140000; ++r)
        sheet.rows.push_back({text(QStringLiteral("Movimiento %1").arg(r)),
                              text(QStringLiteral("Cuenta ñandú %1").arg(r % 700), r % 2 == 0),
                              number(r * 0.5)});
    const QJsonArray book = writeAndRead(sheet);
    ASSERT_EQ(book.size(), 3);
    EXPECT_EQ(book[2].toObject()[u"name"].toString(), QStringLiteral("Libro (3)"));
    EXPECT_EQ(book[2].toObject()[u"bold"].toArray().first(), (QJsonArray{0, 1}));
    expectAllRows(book, sheet);
    expectAllRows(readWithFreexl(m_path), sheet);
}

// The report engine writes the workbook in two passes over the table, row by row: it must
// hold the same cells as the sheet the engine lays out in one go, over two worksheets.
TEST_F(Biff8WriterTest, ReportExportHoldsTheCellsOfItsSheet) {
    test::ensureGuiApplication();
    const test::ScratchTable table(test::ledgerRows(40, 66000));
    ReportRequest request = table.request(test::sampleTemplatePath());
    request.formulas = {QStringLiteral("Empresa = 'Zorv SA'")};
    Report report(request);
    QString error;
    ASSERT_TRUE(report.open(&error)) << error.toStdString();
    const Sheet sheet = report.buildSheet();
    const qsizetype warnings = report.warnings().size();
    ASSERT_TRUE(report.exportTo(ExportFormat::Excel97, QString::fromStdString(m_path), &error))
        << error.toStdString();
    EXPECT_EQ(report.warnings().size(), warnings);
    ASSERT_GT(sheet.rows.size(), std::size_t(kBiff8MaxRowsPerSheet));
    const QJsonArray book = readWithXlrd(m_path);
    ASSERT_EQ(book.size(), 2);
    EXPECT_EQ(book[0].toObject()[u"name"].toString(), QStringLiteral("Libro Mayor de muestra"));
    EXPECT_EQ(book[1].toObject()[u"name"].toString(), QStringLiteral("Libro Mayor de muestra (2)"));
    expectAllRows(book, sheet);
    expectAllRows(readWithFreexl(m_path), sheet);
}

} // namespace
} // namespace zorv::report
