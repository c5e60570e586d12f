// The page side of the layout: starting and finishing pages, placing bands where they fit,
// and turning a section's items into placed texts, lines and boxes.
#include "report/report_layout.h"
#include "report/report_layout_parts.h"

#include "report/field_format.h"

#include <algorithm>

namespace zorv::report {

// With the continuous option no footer is set aside, so the body runs down to the bottom margin.
double ReportLayout::footerHeight() const {
    if (m_options.continuous) return 0;
    double height = 0;
    for (const Section& s : m_report.sections)
        if (s.kind == SectionKind::PageFooter && s.visible) height += ReportTemplate::heightOf(s);
    return height;
}

// Bands that end past this line go to a new page. The footers are drawn from here down, so they
// end at the bottom margin.
double ReportLayout::bodyBottom() const {
    return m_pageSize.height() - m_report.page.marginsMm.bottom() - footerHeight();
}

// This is the sum of every visible Detail section, because one record prints all of them together.
double ReportLayout::detailHeight() const {
    double height = 0;
    for (const Section& s : m_report.sections)
        if (s.kind == SectionKind::Detail && s.visible) height += ReportTemplate::heightOf(s);
    return height;
}

// What must fit below the top of section `index` for it not to be left alone at the foot of
// a page: itself; for a kept group header also the group's headers after it; for a kept
// header or line, the first line that follows.
double ReportLayout::keptHeight(std::size_t index) const {
    // The code adds detailHeight() for a kept GroupHeader or Detail, so one whole record's worth
    // of detail must fit too. For a GroupHeader it also adds every later visible GroupHeader with
    // the same group level.
    const Section& s = m_report.sections[index];
    double needed = ReportTemplate::heightOf(s);
    if (!s.keepTogether) return needed;
    if (s.kind == SectionKind::GroupHeader)
        for (std::size_t i = index + 1; i < m_report.sections.size(); ++i) {
            const Section& later = m_report.sections[i];
            if (later.kind == SectionKind::GroupHeader && later.group == s.group && later.visible)
                needed += ReportTemplate::heightOf(later);
        }
    if (s.kind == SectionKind::GroupHeader || s.kind == SectionKind::Detail)
        needed += detailHeight();
    return needed;
}

// m_inPageFrame stays true while the header bands are placed, so place() neither breaks the page
// nor counts them as content; otherwise a header could call breakPage again from inside startPage.
void ReportLayout::startPage(const Record* rec) {
    ++m_page;
    // The last page is known in advance only when the caller supplies totalPages; with 0,
    // m_lastPage stays false until finishPage is called with last.
    m_lastPage = m_options.totalPages > 0 && m_page == m_options.totalPages;
    m_sink->beginPage(m_page, m_pageSize);
    m_y = m_report.page.marginsMm.top();
    m_contentBands = 0;
    // Page totals restart after finishPage has copied them into carriedUnits, so the new page can
    // still print the previous page's total.
    resetTotals(SumScope::Page, 0);
    m_inPageFrame = true;
    if (m_page == 1) emitSections(SectionKind::ReportHeader, 0, rec);
    emitSections(SectionKind::PageHeader, 0, rec);
    for (std::size_t i = 0; i < m_report.sections.size(); ++i) {
        const Section& s = m_report.sections[i];
        // Only groups whose repeating header has already been placed (level up to m_openGroups)
        // get their title again on the continued page.
        if (s.kind == SectionKind::GroupHeader && s.repeat && s.group <= m_openGroups &&
            s.visible && conditionHolds(i, rec))
            place(i, rec);
    }
    m_inPageFrame = false;
    // The first body band starts here. place() will not break a page while m_y is still at this
    // mark, so a band taller than the empty body prints anyway instead of breaking forever.
    m_bodyTop = m_y;
}

void ReportLayout::finishPage(const Record* rec, bool last) {
    if (last) m_lastPage = true;
    if (!m_options.continuous) {
        m_inPageFrame = true;
        m_y = bodyBottom();
        emitSections(SectionKind::PageFooter, 0, rec);
        m_inPageFrame = false;
    }
    // This copy runs after the footers are placed, so a Carried item in a footer still shows the
    // previous page's value. The next page's headers show this page's value.
    for (Accumulator& a : m_totals)
        a.carriedUnits = a.units;
    m_sink->endPage();
}

void ReportLayout::breakPage(const Record* rec) {
    finishPage(rec, false);
    startPage(rec);
    m_breakPending = false;
}

// Page-level and report-level sections have group 0; group headers and footers pass their level.
void ReportLayout::emitSections(SectionKind kind, int group, const Record* rec) {
    for (std::size_t i = 0; i < m_report.sections.size(); ++i) {
        const Section& s = m_report.sections[i];
        if (s.kind == kind && s.group == group && s.visible && printsOnThisPage(s.pages) &&
            conditionHolds(i, rec))
            place(i, rec);
    }
}

void ReportLayout::place(std::size_t index, const Record* rec) {
    const Section& s = m_report.sections[index];
    const double height = ReportTemplate::heightOf(s);
    if (!m_inPageFrame) {
        // A pending break (from newPageAfter) is taken only once the page holds content bands, so
        // it never leaves a blank page. newPageBefore breaks only when at least minLines bands are
        // already on the page.
        if ((m_breakPending && m_contentBands > 0) ||
            (s.newPageBefore && m_contentBands >= s.minLines))
            breakPage(rec);
        m_breakPending = false;
        // The page is broken when the band plus whatever it keeps with would cross bodyBottom.
        // Example: m_y 270, kept height 20, bodyBottom 280 gives a break, unless the page body is
        // still empty.
        if (!m_options.continuous && m_y + keptHeight(index) > bodyBottom() && m_y > m_bodyTop)
            breakPage(rec);
    }
    // The held record is handed to accumulate only when its first Detail band is placed, after any
    // break above, so this comes after startPage's reset of the page totals.
    if (m_unaccumulated && s.kind == SectionKind::Detail) {
        accumulate(*m_unaccumulated);
        m_unaccumulated = nullptr;
    }
    // The report header sits inside the page frame yet counts as content, so a pending break after
    // it is honoured.
    if (!m_inPageFrame || s.kind == SectionKind::ReportHeader) ++m_contentBands;
    m_sink->addBand(bandOf(index, rec, m_y));
    m_y += height;
    // The group's title is on the page: a break before the group's next header repeats it.
    if (s.kind == SectionKind::GroupHeader && s.repeat)
        m_openGroups = std::max(m_openGroups, s.group);
    if (s.newPageAfter) m_breakPending = true;
}

namespace {

// Text compares trimmed and case-insensitively; a null value counts as empty text. Otherwise both
// sides are read as currency, and either one that does not read counts as 0: null against "0"
// gives 0.
int compareToLiteral(const jet::Value& v, const SectionCondition& c) {
    if (c.valueIsText) {
        const QString text = v.isNull() ? QString() : QString::fromStdString(v.toText());
        return text.trimmed().compare(c.value, Qt::CaseInsensitive);
    }
    const std::optional<jet::Currency> amount = amountOf(v);
    const std::optional<jet::Currency> literal = jet::Currency::fromDecimal(c.value.toStdString());
    const std::int64_t left = amount ? amount->units : 0;
    const std::int64_t right = literal ? literal->units : 0;
    return left < right ? -1 : left > right ? 1 : 0;
}

bool comparisonHolds(int order, const QString& op) {
    if (op == QLatin1String("=")) return order == 0;
    if (op == QLatin1String("<>")) return order != 0;
    if (op == QLatin1String("<")) return order < 0;
    if (op == QLatin1String(">")) return order > 0;
    if (op == QLatin1String("<=")) return order <= 0;
    // Any operator other than the five above, ">=" included, is taken as ">=".
    return order >= 0;
}

} // namespace

// A condition whose field found no column (-1) is skipped, not failed. Without a record each field
// reads as a null value.
bool ReportLayout::conditionHolds(std::size_t index, const Record* rec) const {
    const std::vector<SectionCondition>& conditions = m_report.sections[index].conditions;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const int column = m_conditionColumns[index][i];
        if (column < 0) continue;
        const jet::Value value = rec ? (*rec)[std::size_t(column)] : jet::Value();
        if (comparisonHolds(compareToLiteral(value, conditions[i]), conditions[i].op) !=
            conditions[i].showWhenTrue)
            return false;
    }
    return true;
}

bool ReportLayout::printsOnThisPage(PageFilter filter) const {
    switch (filter) {
    case PageFilter::FirstPage:
        return m_page == 1;
    case PageFilter::NotFirstPage:
        return m_page > 1;
    case PageFilter::LastPage:
        return m_lastPage;
    case PageFilter::NotLastPage:
        return !m_lastPage;
    default:
        // All, and any other filter, prints on every page.
        return true;
    }
}

// A template drawn for portrait printed in landscape gives its stretch column the extra
// width; printed narrower than drawn, the column gives width up to a minimum.
void ReportLayout::measureStretch() {
    // The stretch column never shrinks below 10 mm. Example: A4 portrait drawn and landscape
    // printed gives 297 − 210 = 87 extra. If the printed page is 50 narrower instead and the
    // narrowest stretch item is 40 wide, max(−50, min(0, 10 − 40)) = −30, leaving it 10 wide.
    constexpr double kNarrowest = 10;
    m_stretchEdge = 0;
    m_stretchExtra = 0;
    double narrowest = -1;
    for (const Section& s : m_report.sections)
        for (const ReportItem& item : s.items)
            if (item.stretch) {
                // The edge is the rightmost right side of any stretch item; every x at or past it
                // moves.
                m_stretchEdge = std::max(m_stretchEdge, item.rect.right());
                narrowest =
                    narrowest < 0 ? item.rect.width() : std::min(narrowest, item.rect.width());
            }
    if (narrowest < 0) return;
    m_stretchExtra = std::max(m_report.page.extraWidthMm(), std::min(0.0, kNarrowest - narrowest));
}

QRectF ReportLayout::stretched(const QRectF& rect) const {
    if (m_stretchExtra == 0) return rect;
    // The 0.01 tolerance catches edges equal to m_stretchEdge despite rounding. A stretch item's
    // left side stays and its right side moves, so it widens while items to its right shift whole.
    const auto moved = [&](double x) { return x >= m_stretchEdge - 0.01 ? x + m_stretchExtra : x; };
    return QRectF(QPointF(moved(rect.left()), rect.top()),
                  QPointF(moved(rect.right()), rect.bottom()));
}

PlacedBand ReportLayout::bandOf(std::size_t index, const Record* rec, double top) const {
    const Section& section = m_report.sections[index];
    PlacedBand band{section.kind, top, {}};
    // In a measuring pass only the kind and top matter, so no item text is formatted.
    if (m_options.measureOnly) return band;
    const QPointF origin(m_report.page.marginsMm.left(), top);
    for (std::size_t i = 0; i < section.items.size(); ++i) {
        const ReportItem& item = section.items[i];
        const Resolved& r = m_items[index][i];
        if (r.skip || !printsOnThisPage(item.pages)) continue;
        PlacedItem p;
        p.rect = stretched(item.rect).translated(origin);
        p.align = item.align;
        p.bold = item.bold;
        p.italic = item.italic;
        p.points = item.points > 0 ? item.points : m_report.fontPoints;
        p.lineWidth = item.lineWidth;
        if (item.kind == ItemKind::Line)
            p.kind = PlacedItem::Line;
        else if (item.kind == ItemKind::Box)
            p.kind = PlacedItem::Box;
        else if (!itemText(item, r, rec, p))
            continue;
        band.items.push_back(std::move(p));
    }
    return band;
}

bool ReportLayout::itemText(const ReportItem& item, const Resolved& r, const Record* rec,
                            PlacedItem& out) const {
    FormattedValue v;
    switch (item.kind) {
    case ItemKind::Text:
        v.text = item.name;
        break;
    case ItemKind::Formula:
        v.text = r.text;
        break;
    case ItemKind::Field:
        // Without a record a field prints nothing, and itemText drops it.
        if (rec) v = formatValue((*rec)[std::size_t(r.column)], item.format);
        break;
    case ItemKind::PageNumber:
        v.text = QString(item.name);
        // The "{page:Formula}" token is replaced first with the page number plus the formula's
        // offset; "{page}" and "{pages}" follow. Without a known page total, "{pages}" prints "?".
        if (!r.pageToken.isEmpty())
            v.text.replace(r.pageToken, QString::number(m_page + r.pageOffset));
        v.text = v.text.replace(QLatin1String("{page}"), QString::number(m_page))
                     .replace(QLatin1String("{pages}"), m_options.totalPages > 0
                                                            ? QString::number(m_options.totalPages)
                                                            : QStringLiteral("?"));
        break;
    case ItemKind::Count: {
        // Counts hold records, not ten-thousandths, so units are scaled by kScale into whole
        // currency units. They print as integers with no decimals, keeping only blankZero.
        const FieldFormat integer{FieldFormat::Integer, 0, item.format.blankZero};
        v = formatTotal(
            jet::Currency::fromUnits(m_totals[std::size_t(r.total)].units * jet::Currency::kScale),
            integer);
        break;
    }
    case ItemKind::Sum:
        v = formatTotal(jet::Currency::fromUnits(m_totals[std::size_t(r.total)].units),
                        item.format);
        break;
    case ItemKind::Carried:
        // carriedUnits is the total as finishPage left it at the end of the previous page.
        v = formatTotal(jet::Currency::fromUnits(m_totals[std::size_t(r.total)].carriedUnits),
                        item.format);
        break;
    default:
        break;
    }
    out.text = std::move(v.text);
    out.number = v.number;
    // An empty text (a blank zero, a missing field) makes bandOf skip the item.
    return !out.text.isEmpty();
}

} // namespace zorv::report
