// The report template as data: page setup, record order, groups, formulas and the banded
// sections with their items. Parsed from a .Rpt file, then adjusted by what the caller asks.
#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace zorv::report {

enum class SectionKind {
    ReportHeader,
    PageHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    PageFooter,
    ReportFooter,
};

enum class ItemKind { Text, Field, Formula, PageNumber, Sum, Count, Carried, Line, Box };
enum class SumScope { Report, Page, Group };
enum class Align { Left, Center, Right };
enum class SortDirection { Ascending, Descending, DataOrder };
// On which pages an item prints (page totals carried forward print on all but one end).
enum class PageFilter { All, FirstPage, NotFirstPage, LastPage, NotLastPage };

// How a value becomes text. Default picks by the value's type: amounts for currency and
// floating numbers, "dd/mm/yyyy" for dates, the text as it is otherwise.
struct FieldFormat {
    enum Kind { Default, Text, Amount, Integer, Date };
    Kind kind = Default;
    int decimals = 2;
    bool blankZero = false; // a zero amount prints nothing
};

struct ReportItem {
    ItemKind kind = ItemKind::Text;
    QString name; // literal text, field, formula or page pattern ("Página {page} de {pages}")
    QRectF rect;  // millimetres from the section's top-left corner; lines: from/to corners
    Align align = Align::Left;
    bool bold = false;
    bool italic = false;
    // The column that takes a wider page's extra width (a description in landscape): it
    // widens, and whatever lies right of it moves right by as much.
    bool stretch = false;
    double points = 0; // 0: the template's font size
    FieldFormat format;
    SumScope scope = SumScope::Report;
    int groupLevel = 0; // for SumScope::Group
    PageFilter pages = PageFilter::All;
    double lineWidth = 0.25; // millimetres, for lines and boxes
    int sourceLine = 0;
};

// "show-if Cuenta <> ''": the section prints only when the comparison holds (or, for
// hide-if, only when it does not). A section may carry several; all of them must hold.
struct SectionCondition {
    QString field;
    QString op; // = <> < > <= >=
    QString value;
    bool valueIsText = true;
    bool showWhenTrue = true;
};

struct Section {
    SectionKind kind = SectionKind::Detail;
    int group = 0;      // level for group headers and footers, from 1
    double height = -1; // millimetres; negative: the lowest item decides
    bool visible = true;
    bool newPageBefore = false;
    bool newPageAfter = false;
    bool keepTogether = false; // a group header (with the group's later headers) or a line
                               // keeps with the first line that follows it
    int minLines = 1;          // new-page-before breaks only a page holding this many lines
    bool repeat = false;       // a group header printed again on each continued page
    PageFilter pages = PageFilter::All; // page headers and footers: on which pages
    std::vector<SectionCondition> conditions;
    std::vector<ReportItem> items;
    int sourceLine = 0;
};

struct SortSpec {
    QString field;
    SortDirection direction = SortDirection::Ascending;
};

struct GroupSpec {
    int level = 1;
    QString field;
    bool keepDataOrder = false; // do not sort the records by this field
};

struct FormulaDef {
    QString name;
    QString value; // the text after "=", as a string literal: "'Empresa SA'"
};

struct PageSetup {
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{15, 15, 15, 15}; // left, top, right, bottom
    // The paper and orientation the template was drawn for, whatever the caller prints on.
    QPageSize::PageSizeId designSize = QPageSize::A4;
    QPageLayout::Orientation designOrientation = QPageLayout::Portrait;
    // Millimetres of the page as printed, orientation applied.
    QSizeF sizeMm() const;
    // How much wider the printed page is than the one the template was drawn for.
    double extraWidthMm() const;
};

struct ReportTemplate {
    QString title;
    QString table;
    PageSetup page;
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontPoints = 9;
    std::vector<FormulaDef> formulas;
    std::vector<SortSpec> sorts;
    std::vector<GroupSpec> groups; // by level, 1 outermost
    std::vector<Section> sections;

    // The height a section takes on the page: its own, or down to its lowest item.
    static double heightOf(const Section& section);
    // The first section of a kind (and group level), or null.
    Section* find(SectionKind kind, int group = 0);
    const Section* find(SectionKind kind, int group = 0) const;
};

} // namespace zorv::report
