// How the caller's texts are read: formula assignments, sort fields, section switches,
// formula literals, paper codes and the default export file names.
#include "report/report_engine.h"
#include "report/report_request.h"

#include <gtest/gtest.h>

namespace zorv::report {
namespace {

// `read` says whether parsing succeeds; `value` is the raw right-hand side, and `printed` is what
// formulaText makes of it.
struct FormulaCase {
    const char* text;
    bool read;
    const char* name;
    const char* value;
    const char* printed;
};

class ReportFormulaText : public ::testing::TestWithParam<FormulaCase> {};

// The text is split at the first '=' only, and spaces around name and value are trimmed. The value
// keeps its quotes; formulaText removes them and turns doubled quotes into single ones.
TEST_P(ReportFormulaText, SplitsAtTheFirstEqualsAndKeepsTheLiteral) {
    const FormulaCase& c = GetParam();
    const auto a = parseFormulaAssignment(QString::fromUtf8(c.text));
    ASSERT_EQ(a.has_value(), c.read);
    if (!c.read) return;
    EXPECT_EQ(a->name.toStdString(), c.name);
    EXPECT_EQ(a->value.toStdString(), c.value);
    EXPECT_EQ(formulaText(a->value).toStdString(), c.printed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportFormulaText,
    ::testing::Values(FormulaCase{"Empresa = 'Zorv SA'", true, "Empresa", "'Zorv SA'", "Zorv SA"},
                      FormulaCase{"  Titulo='Balance'  ", true, "Titulo", "'Balance'", "Balance"},
                      FormulaCase{"Subtitulo = 'A = B'", true, "Subtitulo", "'A = B'", "A = B"},
                      FormulaCase{"Nombre = 'O''Brien'", true, "Nombre", "'O''Brien'", "O'Brien"},
                      FormulaCase{"Vacio = ''", true, "Vacio", "''", ""},
                      FormulaCase{"SinComillas = 12", true, "SinComillas", "", ""},
                      FormulaCase{"Empresa 'Zorv'", false, "", "", ""},
                      FormulaCase{"", false, "", "", ""}));

// Double quotes work like single ones, doubled inside. A literal with no closing quote comes back
// unchanged.
TEST(ReportFormulaText, DoubleQuotedLiteralsLoseTheirQuotes) {
    EXPECT_EQ(formulaText(QStringLiteral("\"Zorv \"\"SA\"\"\"")), QStringLiteral("Zorv \"SA\""));
    EXPECT_EQ(formulaText(QStringLiteral("'abierto")), QStringLiteral("'abierto"));
}

// '+' means ascending and '-' descending; any other first character, such as 'x', keeps data
// order. The table prefix is optional and spaces around the field are trimmed. Without braces the
// text is not read.
TEST(ReportSortField, ReadsDirectionAndField) {
    const struct {
        const char* text;
        bool read;
        const char* field;
        SortDirection direction;
    } cases[] = {
        {"+{Informe.Cuenta}", true, "Cuenta", SortDirection::Ascending},
        {"-{Informe. Fecha }", true, "Fecha", SortDirection::Descending},
        {"x{Informe.Asiento}", true, "Asiento", SortDirection::DataOrder},
        {"+{Cuenta}", true, "Cuenta", SortDirection::Ascending},
        {"+Informe.Cuenta", false, "", SortDirection::Ascending},
    };
    for (const auto& c : cases) {
        const auto s = parseSortField(QString::fromUtf8(c.text));
        ASSERT_EQ(s.has_value(), c.read) << c.text;
        if (!c.read) continue;
        EXPECT_EQ(s->field.toStdString(), c.field) << c.text;
        EXPECT_EQ(s->direction, c.direction) << c.text;
    }
}

// Codes are case-insensitive, and group sections need their number; other kinds get group 0. A
// flag is true only for T or t, so "x" reads as false. Missing flags read as false, and "SUMMARY"
// is not accepted.
TEST(ReportSectionSwitch, MapsCodesAndFlags) {
    const struct {
        const char* text;
        bool read;
        SectionKind kind;
        int group;
        bool visible, before, after;
    } cases[] = {
        {"GF1;T;F;T", true, SectionKind::GroupFooter, 1, true, false, true},
        {"gh2;F;T;F", true, SectionKind::GroupHeader, 2, false, true, false},
        {"TITLE;T", true, SectionKind::ReportHeader, 0, true, false, false},
        {"HEADER;x;t;t", true, SectionKind::PageHeader, 0, false, true, true},
        {"DETAIL;F", true, SectionKind::Detail, 0, false, false, false},
        {"FOOTER;T;F;F", true, SectionKind::PageFooter, 0, true, false, false},
        {"GF;T", false, SectionKind::Detail, 0, true, false, false},
        {"SUMMARY;T", false, SectionKind::Detail, 0, true, false, false},
        {"GF1", false, SectionKind::Detail, 0, true, false, false},
    };
    for (const auto& c : cases) {
        const auto s = parseSectionSwitch(QString::fromUtf8(c.text));
        ASSERT_EQ(s.has_value(), c.read) << c.text;
        if (!c.read) continue;
        EXPECT_EQ(s->kind, c.kind) << c.text;
        EXPECT_EQ(s->group, c.group) << c.text;
        EXPECT_EQ(s->visible, c.visible) << c.text;
        EXPECT_EQ(s->newPageBefore, c.before) << c.text;
        EXPECT_EQ(s->newPageAfter, c.after) << c.text;
    }
}

// The directory is dropped, whether separated by '/' or '\\'. The last three characters are
// replaced whatever their case.
TEST(ReportExportName, ReplacesTheTemplatesLastThreeCharacters) {
    EXPECT_EQ(defaultExportFileName(QStringLiteral("/datos/Mayor.Rpt"), QStringLiteral("xls")),
              QStringLiteral("Mayor.xls"));
    EXPECT_EQ(defaultExportFileName(QStringLiteral("C:\\Zorv\\Balance.Rpt"), QStringLiteral("pdf")),
              QStringLiteral("Balance.pdf"));
    EXPECT_EQ(defaultExportFileName(QStringLiteral("asiento agrupado.rpt"), QStringLiteral("doc")),
              QStringLiteral("asiento agrupado.doc"));
}

// Codes outside these mappings give no value rather than a default format or paper.
TEST(ReportExportName, EngineCodesNameTheFormats) {
    EXPECT_EQ(exportFormatOfCode(9), ExportFormat::TabText);
    EXPECT_EQ(exportFormatOfCode(14), ExportFormat::Word);
    EXPECT_EQ(exportFormatOfCode(31), ExportFormat::Pdf);
    EXPECT_EQ(exportFormatOfCode(36), ExportFormat::Excel97);
    EXPECT_FALSE(exportFormatOfCode(7).has_value());
    EXPECT_EQ(paperByCode(9), QPageSize::A4);
    EXPECT_EQ(paperByCode(1), QPageSize::Letter);
    EXPECT_FALSE(paperByCode(0).has_value());
}

} // namespace
} // namespace zorv::report
