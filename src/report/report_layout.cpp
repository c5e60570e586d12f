// The layout walk: records in, placed bands out, one page at a time.
#include "report/report_layout.h"
#include "report/report_layout_parts.h"

#include "report/field_format.h"
#include "report/report_request.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace zorv::report {

// All names are resolved once here. The per-run state is set later by run().
ReportLayout::ReportLayout(const ReportTemplate& report, const QStringList& columns,
                           QStringList& warnings)
    : m_report(report) {
    resolve(columns, warnings);
}

ReportLayout::~ReportLayout() = default;

namespace {

// Returns the first column whose name matches without regard to case, or -1 when none does.
int indexOf(const QStringList& columns, const QString& name) {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Returns a pointer into report.formulas, which stays valid while the template's formula list is
// unchanged.
const FormulaDef* formulaNamed(const ReportTemplate& report, const QString& name) {
    for (const FormulaDef& f : report.formulas)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

// "{page:FolioInicial}": the token and the first page's number from the formula's value
// (1 when the formula is unknown or not a whole number, with a warning).
void resolvePageStart(const ReportTemplate& report, const ReportItem& item, QString& pageToken,
                      int& pageOffset, QStringList& warnings) {
    // Matches "{page:" followed by a word name and "}". captured(0) is the whole token, braces
    // included, and captured(1) is the formula name.
    static const QRegularExpression token(QStringLiteral("\\{page:(\\w+)\\}"));
    const QRegularExpressionMatch m = token.match(item.name);
    if (!m.hasMatch()) return;
    pageToken = m.captured(0);
    const FormulaDef* f = formulaNamed(report, m.captured(1));
    bool number = false;
    // When the formula is missing, `number` stays false and the warning is given. For example, a
    // value of " 25 " trims to 25 and gives an offset of 24. A value of "0" is a number and gives
    // -1.
    const int first = f ? formulaText(f->value).trimmed().toInt(&number) : 0;
    if (number) {
        pageOffset = first - 1;
        return;
    }
    warnings << QStringLiteral("línea %1: la fórmula %2 no da un número de página")
                    .arg(item.sourceLine)
                    .arg(m.captured(1));
}

bool usesField(ItemKind kind) {
    return kind == ItemKind::Field || kind == ItemKind::Sum || kind == ItemKind::Carried;
}

} // namespace

// An unknown group field still gets an entry of -1, so the index still matches level − 1.
// m_conditionColumns and m_items get one entry per section, even an empty one, so they line up
// with m_report.sections.
void ReportLayout::resolve(const QStringList& columns, QStringList& warnings) {
    for (const GroupSpec& g : m_report.groups) {
        m_groupColumns.push_back(indexOf(columns, g.field));
        if (m_groupColumns.back() < 0)
            warnings << QStringLiteral("grupo %1: campo desconocido %2").arg(g.level).arg(g.field);
    }
    for (const Section& section : m_report.sections) {
        std::vector<int>& conditions = m_conditionColumns.emplace_back();
        for (const SectionCondition& c : section.conditions) {
            conditions.push_back(indexOf(columns, c.field));
            if (conditions.back() < 0)
                warnings << QStringLiteral("línea %1: condición sobre un campo desconocido %2")
                                .arg(section.sourceLine)
                                .arg(c.field);
        }
        std::vector<Resolved>& items = m_items.emplace_back();
        for (const ReportItem& item : section.items) {
            Resolved r;
            if (usesField(item.kind)) r.column = indexOf(columns, item.name);
            // Fields, sums and carried totals over a column the table lacks are skipped when
            // printing.
            if (usesField(item.kind) && r.column < 0) {
                warnings << QStringLiteral("línea %1: campo desconocido %2")
                                .arg(item.sourceLine)
                                .arg(item.name);
                r.skip = true;
            }
            if (item.kind == ItemKind::PageNumber)
                resolvePageStart(m_report, item, r.pageToken, r.pageOffset, warnings);
            if (item.kind == ItemKind::Formula) {
                const FormulaDef* f = formulaNamed(m_report, item.name);
                if (f)
                    r.text = formulaText(f->value);
                else
                    warnings << QStringLiteral("línea %1: fórmula desconocida %2")
                                    .arg(item.sourceLine)
                                    .arg(item.name);
                r.skip = !f;
            }
            // Group levels count from 1. With two groups, a level of 0 or 3 makes the item
            // skipped.
            const bool group = item.scope == SumScope::Group;
            if (group && (item.groupLevel < 1 || item.groupLevel > int(m_groupColumns.size()))) {
                warnings << QStringLiteral("línea %1: no hay grupo %2")
                                .arg(item.sourceLine)
                                .arg(item.groupLevel);
                r.skip = true;
            }
            // Only items that are not skipped get an accumulator. A count has no column (-1), and
            // a carried total always sums over the whole report.
            if (!r.skip && item.kind == ItemKind::Count)
                r.total = accumulatorFor(-1, item.scope, item.groupLevel, true);
            if (!r.skip && item.kind == ItemKind::Sum)
                r.total = accumulatorFor(r.column, item.scope, item.groupLevel, false);
            if (!r.skip && item.kind == ItemKind::Carried)
                r.total = accumulatorFor(r.column, SumScope::Report, 0, false);
            items.push_back(std::move(r));
        }
    }
}

// Items with the same column, scope, level and kind share one accumulator. Outside group scope the
// level is set to 0, so two report-wide sums of one column share an accumulator whatever levels
// they carry.
int ReportLayout::accumulatorFor(int column, SumScope scope, int level, bool count) {
    if (scope != SumScope::Group) level = 0;
    for (std::size_t i = 0; i < m_totals.size(); ++i) {
        const Accumulator& a = m_totals[i];
        if (a.column == column && a.scope == scope && a.level == level && a.count == count)
            return int(i);
    }
    m_totals.push_back({column, scope, level, count});
    return int(m_totals.size() - 1);
}

// A section limited to the last page or to the others, other than a page footer, needs the page
// total known before printing. So does any item printing "{pages}", and any such limited item
// outside the page and report footers.
bool ReportLayout::needsPageCount() const {
    for (const Section& s : m_report.sections) {
        const bool lastOnly = s.pages == PageFilter::LastPage || s.pages == PageFilter::NotLastPage;
        if (lastOnly && s.kind != SectionKind::PageFooter) return true;
        const bool atPageEnd =
            s.kind == SectionKind::PageFooter || s.kind == SectionKind::ReportFooter;
        for (const ReportItem& item : s.items) {
            if (item.kind == ItemKind::PageNumber && item.name.contains(QLatin1String("{pages}")))
                return true;
            const bool last =
                item.pages == PageFilter::LastPage || item.pages == PageFilter::NotLastPage;
            if (last && !atPageEnd) return true;
        }
    }
    return false;
}

bool ReportLayout::forcesPageBreaks() const {
    return std::any_of(m_report.sections.begin(), m_report.sections.end(), [](const Section& s) {
        return s.visible && (s.newPageBefore || s.newPageAfter);
    });
}

// For example, groups A (sorted) and B (keepDataOrder) with template sorts [C descending] give [A
// ascending, C descending].
std::vector<SortSpec> ReportLayout::recordOrder() const {
    std::vector<SortSpec> order;
    for (const GroupSpec& g : m_report.groups)
        if (!g.keepDataOrder) order.push_back({g.field, SortDirection::Ascending});
    order.insert(order.end(), m_report.sorts.begin(), m_report.sorts.end());
    return order;
}

// Every per-run member is reset here, so the counting pass and the printing pass start from the
// same state. The continuous height is large enough that no body fills it, yet below the maximum,
// so adding offsets to it stays finite.
int ReportLayout::run(TableSource& source, LayoutSink& sink, const LayoutOptions& options) {
    m_sink = &sink;
    m_options = options;
    m_pageSize = m_report.page.sizeMm();
    if (options.continuous) m_pageSize.setHeight(std::numeric_limits<double>::max() / 4);
    m_page = 0;
    m_breakPending = false;
    m_lastPage = false;
    m_openGroups = 0;
    measureStretch();
    // The carried totals are cleared too, so nothing from an earlier run is carried into the next.
    for (Accumulator& a : m_totals)
        a.units = a.carriedUnits = 0;
    walk(source);
    return m_page;
}

void ReportLayout::walk(TableSource& source) {
    // With no records, one page is made holding only the report footer, with no record to read
    // values from.
    if (!source.next()) {
        startPage(nullptr);
        emitSections(SectionKind::ReportFooter, 0, nullptr);
        return finishPage(nullptr, true);
    }
    Record current, previous;
    source.swapValues(current);
    startPage(&current);
    openGroups(1, current);
    for (;;) {
        // The record joins the totals once its detail has its place, so a page it does
        // not fit on closes with the totals before it.
        m_unaccumulated = &current;
        emitSections(SectionKind::Detail, 0, &current);
        // The record is added only if m_unaccumulated is still set after its detail is placed.
        // When it has been cleared during emitSections, the record is not added a second time.
        if (m_unaccumulated) accumulate(current);
        m_unaccumulated = nullptr;
        previous.swap(current);
        if (!source.next()) break;
        source.swapValues(current);
        // With three groups and level 2 changed, footers 3 and 2 close with the previous record's
        // values. Headers 2 and 3 then open with the new record.
        const int level = changedLevel(previous, current);
        if (level == 0) continue;
        closeGroups(level, previous);
        openGroups(level, current);
    }
    // At the end every group is closed, the report footer is placed, and the last page is finished
    // with the last record.
    closeGroups(1, previous);
    emitSections(SectionKind::ReportFooter, 0, &previous);
    finishPage(&previous, true);
}

namespace {

// Text is compared without regard to case, so "Caja" and "CAJA" stay one group. Other values use
// ==.
bool sameGroupValue(const jet::Value& a, const jet::Value& b) {
    if (a.isText() && b.isText())
        return QString::fromStdString(a.rawText())
                   .compare(QString::fromStdString(b.rawText()), Qt::CaseInsensitive) == 0;
    return a == b;
}

} // namespace

// The outermost group level whose field differs between two records; 0 when none does.
int ReportLayout::changedLevel(const Record& a, const Record& b) const {
    for (std::size_t level = 0; level < m_groupColumns.size(); ++level) {
        const int c = m_groupColumns[level];
        // An unresolved group column (-1) never starts a new group.
        if (c >= 0 && !sameGroupValue(a[std::size_t(c)], b[std::size_t(c)])) return int(level) + 1;
    }
    return 0;
}

void ReportLayout::openGroups(int from, const Record& rec) {
    for (int level = from; level <= int(m_groupColumns.size()); ++level) {
        // Resetting at this level also clears the deeper levels. While the header is emitted,
        // m_openGroups is level − 1, and it becomes level after it.
        resetTotals(SumScope::Group, level);
        m_openGroups = level - 1;
        emitSections(SectionKind::GroupHeader, level, &rec);
        m_openGroups = level;
    }
}

void ReportLayout::closeGroups(int downTo, const Record& rec) {
    // Footers are emitted from the innermost level outwards, and m_openGroups drops after each
    // one.
    for (int level = int(m_groupColumns.size()); level >= downTo; --level) {
        emitSections(SectionKind::GroupFooter, level, &rec);
        m_openGroups = level - 1;
    }
}

void ReportLayout::accumulate(const Record& rec) {
    for (Accumulator& a : m_totals) {
        // A count adds one per record. A sum adds the amount's currency units when amountOf gives
        // one, and otherwise adds nothing.
        if (a.count) {
            ++a.units;
            continue;
        }
        const std::optional<jet::Currency> amount = amountOf(rec[std::size_t(a.column)]);
        if (amount) a.units += amount->units;
    }
}

void ReportLayout::resetTotals(SumScope scope, int level) {
    for (Accumulator& a : m_totals)
        if (a.scope == scope && (scope != SumScope::Group || a.level >= level)) a.units = 0;
}

} // namespace zorv::report
