// The RTF export read back by an independent reader (unrtf): the same rows and cells in
// order, numbers in the Argentine form, bold cells bold, and the character after every
// accented letter kept.
#include "report/export/rtf_writer.h"

#include "support/temp_dir.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace zorv::report {
namespace {

// Runs unrtf in the given mode on the file and waits up to two minutes. A timeout or a nonzero
// exit adds a test failure, with unrtf's error output shown. Standard output is returned either
// way.
QByteArray runUnrtf(const QString& mode, const std::string& path) {
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {mode, QString::fromStdString(path)});
    EXPECT_TRUE(unrtf.waitForFinished(120000));
    EXPECT_EQ(unrtf.exitCode(), 0) << unrtf.readAllStandardError().toStdString();
    return unrtf.readAllStandardOutput();
}

// unrtf --text writes one line per table row, each cell after a tab, one byte per
// character (Latin-1 for the letters used here).
std::vector<QStringList> tableRows(const std::string& path) {
    std::vector<QStringList> rows;
    // Read as Latin-1 because unrtf writes one byte per character.
    const QString text = QString::fromLatin1(runUnrtf(QStringLiteral("--text"), path));
    for (const QString& line : text.split(u'\n')) {
        // Only lines that start with a tab are table rows. Every other line of the output is
        // skipped.
        if (!line.startsWith(u'\t')) continue;
        // Each cell comes after a tab, so the split yields an empty first piece, which mid(1)
        // drops.
        QStringList cells = line.split(u'\t').mid(1);
        // Trailing empty cells are dropped so that a row ending in empty cells matches an expected
        // list without them.
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        rows.push_back(cells);
    }
    return rows;
}

// Builds a cell from its value and bold flag, like number below.
SheetCell text(const QString& s, bool bold = false) {
    return {s, bold};
}
SheetCell number(double v, bool bold = false) {
    return {v, bold};
}

class RtfWriterTest : public ::testing::Test {
protected:
    void write(const Sheet& sheet) {
        QString error;
        ASSERT_TRUE(writeRtfDocument(sheet, QString::fromStdString(m_path), &error))
            << error.toStdString();
    }
    test::TempDir m_dir;
    // Each test writes the same file name inside its own temporary folder.
    std::string m_path = m_dir.file("Mayor.doc");
};

// Covers bold headers, accented and Latin-1 letters, empty cells, a wholly empty row, and the RTF
// special characters braces and backslash.
TEST_F(RtfWriterTest, RowsAndCellsReadBackInOrder) {
    Sheet sheet;
    sheet.name = QStringLiteral("Mayor");
    sheet.columnWidthsPoints = {60, 200, 80, 80};
    sheet.rows = {
        {text(QStringLiteral("Fecha"), true), text(QStringLiteral("Descripción"), true),
         text(QStringLiteral("Debe"), true), text(QStringLiteral("Haber"), true)},
        {text(QStringLiteral("01/03/2024")), text(QStringLiteral("Año niño acción «Ñandú»")),
         number(1521.28), number(-98765432.1)},
        {text(QStringLiteral("02/03/2024")), {}, {}, number(123456789012.34)},
        {},
        {text(QStringLiteral("Llaves {a} y barra \\ fin")), text(QStringLiteral("Acá"))},
        {text(QStringLiteral("Total"), true), {}, number(-0.5, true), number(0.004)},
    };
    write(sheet);
    const std::vector<QStringList> expected = {
        {QStringLiteral("Fecha"), QStringLiteral("Descripción"), QStringLiteral("Debe"),
         QStringLiteral("Haber")},
        {QStringLiteral("01/03/2024"), QStringLiteral("Año niño acción «Ñandú»"),
         QStringLiteral("1.521,28"), QStringLiteral("-98.765.432,100")},
        {QStringLiteral("02/03/2024"), {}, {}, QStringLiteral("123.456.789.012,340")},
        {},
        {QStringLiteral("Llaves {a} y barra \\ fin"), QStringLiteral("Acá")},
        {QStringLiteral("Total"), {}, QStringLiteral("-0,50"), QStringLiteral("0,004")},
    };
    const std::vector<QStringList> rows = tableRows(m_path);
    ASSERT_EQ(rows.size(), expected.size());
    // Rows are joined with '|' so a mismatch prints the whole row.
    for (std::size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(rows[r].join(u'|').toStdString(), expected[r].join(u'|').toStdString())
            << "row " << r;
}

// One column of numbers and the text expected for each, in order.
struct NumberCase {
    const char* name;
    std::vector<double> column;
    QStringList shown;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.name;
}

class RtfNumberTest : public RtfWriterTest, public ::testing::WithParamInterface<NumberCase> {};

// A column's numbers share its most precise value's decimals; whole-number columns
// (entry numbers) show no grouping.
TEST_P(RtfNumberTest, ColumnShowsNumbersInTheArgentineForm) {
    Sheet sheet;
    for (double v : GetParam().column)
        sheet.rows.push_back({text(QStringLiteral("x")), number(v)});
    write(sheet);
    QStringList shown;
    for (const QStringList& row : tableRows(m_path))
        shown.append(row.value(1));
    EXPECT_EQ(shown.join(u' ').toStdString(), GetParam().shown.join(u' ').toStdString());
}

// FourDecimals: 0.0001 gives the column four decimals, so 2 shows as 2,0000. WholeNumbers: 65536
// shows no thousands dot. TinyNegativeIsZero: -0.00001 is expected to show as plain 0, with no
// sign.
INSTANTIATE_TEST_SUITE_P(
    Forms, RtfNumberTest,
    ::testing::Values(
        NumberCase{
            "Amounts",
            {1521.28, 0.5, -1000000},
            {QStringLiteral("1.521,28"), QStringLiteral("0,50"), QStringLiteral("-1.000.000,00")}},
        NumberCase{"WholeNumbers",
                   {65536, 3, -12},
                   {QStringLiteral("65536"), QStringLiteral("3"), QStringLiteral("-12")}},
        NumberCase{
            "FourDecimals",
            {0.0001, 2, 1234.5},
            {QStringLiteral("0,0001"), QStringLiteral("2,0000"), QStringLiteral("1.234,5000")}},
        NumberCase{
            "TinyNegativeIsZero", {-0.00001, 7}, {QStringLiteral("0"), QStringLiteral("7")}}),
    [](const auto& info) { return std::string(info.param.name); });

// unrtf --html marks bold runs and writes the euro sign as an entity, which proves the
// \uN\'xx form carried a character outside Latin-1.
TEST_F(RtfWriterTest, BoldCellsAndSymbolsSurviveInHtml) {
    Sheet sheet;
    sheet.rows = {{text(QStringLiteral("Cuenta"), true), text(QStringLiteral("Saldo"), true)},
                  {text(QStringLiteral("Caja en €uros")), number(10.25)},
                  {text(QStringLiteral("Total"), true), number(-10.25, true)}};
    write(sheet);
    const QString html = QString::fromLatin1(runUnrtf(QStringLiteral("--html"), m_path));
    QStringList bold;
    // Captures the text of each bold run that holds no further markup.
    const QRegularExpression boldRun(QStringLiteral("<b>([^<]*)</b>"));
    for (const auto& match : boldRun.globalMatch(html))
        bold.append(match.captured(1));
    // Runs appear in document order, so the bold number -10,25 comes fourth.
    EXPECT_EQ(bold, (QStringList{QStringLiteral("Cuenta"), QStringLiteral("Saldo"),
                                 QStringLiteral("Total"), QStringLiteral("-10,25")}));
    EXPECT_TRUE(html.contains(QStringLiteral("Caja en &euro;uros"))) << html.toStdString();
}

TEST_F(RtfWriterTest, ManyRowsAllArrive) {
    Sheet sheet;
    for (int r = 0; r < 3000; ++r)
        sheet.rows.push_back({text(QStringLiteral("Línea %1").arg(r)), number(r * -2.5)});
    write(sheet);
    const std::vector<QStringList> rows = tableRows(m_path);
    ASSERT_EQ(rows.size(), 3000u);
    // The column's most precise value, -2.5, has one decimal, so 0 shows as 0,0. The last row is
    // 2999 × -2.5 = -7497.5, shown as -7.497,5.
    EXPECT_EQ(rows.front(), (QStringList{QStringLiteral("Línea 0"), QStringLiteral("0,0")}));
    EXPECT_EQ(rows.back(), (QStringList{QStringLiteral("Línea 2999"), QStringLiteral("-7.497,5")}));
}

TEST_F(RtfWriterTest, UnwritablePathGivesTheReason) {
    const QString badPath = QString::fromStdString(m_dir.file("no/existe/Mayor.doc"));
    QString error;
    // An empty sheet is enough: the missing folder alone must fail the write, and the message must
    // name the path.
    EXPECT_FALSE(writeRtfDocument(Sheet{}, badPath, &error));
    EXPECT_EQ(error, QStringLiteral("No se encuentra la carpeta de '%1'.").arg(badPath));
}

} // namespace
} // namespace zorv::report
