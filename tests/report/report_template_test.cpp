// The template reader: settings, sections with their options, items with theirs, and what
// it reports when a line does not read.
#include "report/template_parser.h"

#include <QFile>
#include <gtest/gtest.h>

namespace zorv::report {
namespace {

TEST(ReportTemplate, ReadsSettings) {
    const ParsedTemplate p = parseTemplate(QStringLiteral(R"(
# a comment
title "Libro Mayor"   # trailing comment
table Informe2
paper Legal
orientation landscape
margins 20 10 5 12.5
font "DejaVu Serif" 8.5
formula Empresa = 'Sin nombre'
formula Vacia
sort +Fecha
sort -Asiento
group 1 on Cuenta
group 2 on Mes data-order
)"));
    EXPECT_TRUE(p.warnings.isEmpty()) << p.warnings.join(u'\n').toStdString();
    const ReportTemplate& t = p.report;
    EXPECT_EQ(t.title, QStringLiteral("Libro Mayor"));
    EXPECT_EQ(t.table, QStringLiteral("Informe2"));
    EXPECT_EQ(t.page.size, QPageSize::Legal);
    EXPECT_EQ(t.page.orientation, QPageLayout::Landscape);
    EXPECT_EQ(t.page.marginsMm, QMarginsF(20, 10, 5, 12.5));
    EXPECT_EQ(t.fontFamily, QStringLiteral("DejaVu Serif"));
    EXPECT_DOUBLE_EQ(t.fontPoints, 8.5);
    ASSERT_EQ(t.formulas.size(), 2u);
    EXPECT_EQ(t.formulas[0].value, QStringLiteral("'Sin nombre'"));
    EXPECT_EQ(t.formulas[1].name, QStringLiteral("Vacia"));
    ASSERT_EQ(t.sorts.size(), 2u);
    EXPECT_EQ(t.sorts[1].field, QStringLiteral("Asiento"));
    EXPECT_EQ(t.sorts[1].direction, SortDirection::Descending);
    ASSERT_EQ(t.groups.size(), 2u);
    EXPECT_EQ(t.groups[1].field, QStringLiteral("Mes"));
    EXPECT_TRUE(t.groups[1].keepDataOrder);
    EXPECT_FALSE(t.groups[0].keepDataOrder);
}

TEST(ReportTemplate, ReadsSectionsAndItems) {
    const ParsedTemplate p = parseTemplate(QStringLiteral(R"(
group 1 on Cuenta
section group-header 1 height=8 keep-together repeat new-page-before
  text "Cuenta: ""A""" at=0,1 size=30,5 bold italic points=11 align=center
section detail hide-if Debe = 0
  field Debe at=100,0 size=25,4.5 align=right format=amount:4 blank-zero
  line at=0,4 to=180,4 width=0.5
section group-footer 1 hidden new-page-after show-if Nombre <> 'Caja chica' pages=last
  sum Haber scope=group1 at=10,0 size=20,5 pages=not-last
  page "Hoja {page}" at=0,0 size=20,5
  box at=0,0 size=180,10
)"));
    EXPECT_TRUE(p.warnings.isEmpty()) << p.warnings.join(u'\n').toStdString();
    const auto& s = p.report.sections;
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].kind, SectionKind::GroupHeader);
    EXPECT_EQ(s[0].group, 1);
    EXPECT_DOUBLE_EQ(s[0].height, 8);
    EXPECT_TRUE(s[0].keepTogether && s[0].repeat && s[0].newPageBefore && s[0].visible);
    const ReportItem& text = s[0].items.at(0);
    EXPECT_EQ(text.name, QStringLiteral("Cuenta: \"A\""));
    EXPECT_EQ(text.rect, QRectF(0, 1, 30, 5));
    EXPECT_TRUE(text.bold && text.italic);
    EXPECT_EQ(text.align, Align::Center);
    EXPECT_DOUBLE_EQ(text.points, 11);

    ASSERT_EQ(s[1].conditions.size(), 1u);
    EXPECT_FALSE(s[1].conditions[0].showWhenTrue);
    EXPECT_FALSE(s[1].conditions[0].valueIsText);
    EXPECT_DOUBLE_EQ(ReportTemplate::heightOf(s[1]), 4.5);
    const ReportItem& debe = s[1].items.at(0);
    EXPECT_EQ(debe.format.kind, FieldFormat::Amount);
    EXPECT_EQ(debe.format.decimals, 4);
    EXPECT_TRUE(debe.format.blankZero);
    EXPECT_EQ(s[1].items.at(1).rect, QRectF(QPointF(0, 4), QPointF(180, 4)));

    EXPECT_FALSE(s[2].visible);
    EXPECT_TRUE(s[2].newPageAfter);
    EXPECT_EQ(s[2].pages, PageFilter::LastPage);
    EXPECT_EQ(s[0].pages, PageFilter::All);
    ASSERT_EQ(s[2].conditions.size(), 1u);
    EXPECT_EQ(s[2].conditions[0].value, QStringLiteral("Caja chica"));
    EXPECT_TRUE(s[2].conditions[0].valueIsText);
    EXPECT_EQ(s[2].items.at(0).scope, SumScope::Group);
    EXPECT_EQ(s[2].items.at(0).groupLevel, 1);
    EXPECT_EQ(s[2].items.at(0).pages, PageFilter::NotLastPage);
    EXPECT_EQ(s[2].items.at(2).kind, ItemKind::Box);
}

TEST(ReportTemplate, ReportsEachLineItLeavesOut) {
    const ParsedTemplate p =
        parseTemplate(QStringLiteral("paper Tabloide\n"                     // 1: unknown paper
                                     "group 2 on Cuenta\n"                  // 2: levels start at 1
                                     "section group-header 1\n"             // 3: no such group
                                     "section detail height=5 colour=red\n" // 4
                                     "  field at=1,1\n"                     // 5: no field name
                                     "  text \"x\" at=1,a\n"                // 6
                                     "  field Debe format=money\n"          // 7
                                     "  field Haber\n"));                   // 8: fine
    ASSERT_EQ(p.warnings.size(), 7) << p.warnings.join(u'\n').toStdString();
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(p.warnings[i].startsWith(QStringLiteral("línea %1:").arg(i + 1)))
            << p.warnings[i].toStdString();
    ASSERT_EQ(p.report.sections.size(), 1u);
    EXPECT_EQ(p.report.sections[0].items.size(), 3u); // x, Debe and Haber stay
}

TEST(ReportTemplate, TheSampleTemplateReadsCleanly) {
    QString error;
    const auto p =
        readTemplateFile(QStringLiteral(ZORV_SOURCE_DIR "/templates/Muestra.Rpt"), &error);
    ASSERT_TRUE(p.has_value()) << error.toStdString();
    EXPECT_TRUE(p->warnings.isEmpty()) << p->warnings.join(u'\n').toStdString();
    EXPECT_EQ(p->report.sections.size(), 8u);
    EXPECT_FALSE(readTemplateFile(QStringLiteral("/no/such/Mayor.Rpt"), &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("Mayor.Rpt")));
}

} // namespace
} // namespace zorv::report
