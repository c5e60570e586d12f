// Lays a report out into pages: walks the records once, prints group headers and footers
// where the group fields change, keeps running, page and group totals, breaks pages where
// the body is full or a section asks for it, and hands each placed band to a sink.
#pragma once

#include "core/common/values.h"
#include "report/page_model.h"
#include "report/table_source.h"
#include "report/template_model.h"

#include <QStringList>

#include <vector>

namespace zorv::report {

struct LayoutOptions {
    // One endless page: the page header once, no page footers (text and sheet exports).
    bool continuous = false;
    // The page count printed by "{pages}"; 0 when not known (prints "?").
    int totalPages = 0;
    // Only count pages: bands reach the sink without items.
    bool measureOnly = false;
};

class ReportLayout {
public:
    // Resolves the template's fields, formulas and groups against the table's columns;
    // what does not resolve is reported in `warnings` and left out when printing. The
    // template must outlive the layout.
    ReportLayout(const ReportTemplate& report, const QStringList& columns, QStringList& warnings);
    ~ReportLayout();

    // True when some item prints the page count, so it must be known before printing.
    bool needsPageCount() const;
    // True when a shown section starts a new page before or after itself, so even a
    // continuous layout can have more than one page.
    bool forcesPageBreaks() const;
    // The record order: group fields first, then the template's sort fields.
    std::vector<SortSpec> recordOrder() const;

    // Lays out every record the source gives (start() already called). Returns the
    // number of pages.
    int run(TableSource& source, LayoutSink& sink, const LayoutOptions& options);

private:
    using Record = std::vector<jet::Value>;
    struct Resolved;
    struct Accumulator;

    void resolve(const QStringList& columns, QStringList& warnings);
    int accumulatorFor(int column, SumScope scope, int level, bool count);
    void walk(TableSource& source);
    int changedLevel(const Record& a, const Record& b) const;
    void openGroups(int from, const Record& rec);
    void closeGroups(int downTo, const Record& rec);
    void accumulate(const Record& rec);
    void resetTotals(SumScope scope, int level);

    void startPage(const Record* rec);
    void finishPage(const Record* rec, bool last);
    void breakPage(const Record* rec);
    double bodyBottom() const;
    double footerHeight() const;
    double detailHeight() const;
    double keptHeight(std::size_t index) const;
    void measureStretch();
    QRectF stretched(const QRectF& rect) const;

    void emitSections(SectionKind kind, int group, const Record* rec);
    void place(std::size_t index, const Record* rec);
    bool conditionHolds(std::size_t index, const Record* rec) const;
    bool printsOnThisPage(PageFilter filter) const;
    PlacedBand bandOf(std::size_t index, const Record* rec, double top) const;
    bool itemText(const ReportItem& item, const Resolved& r, const Record* rec,
                  PlacedItem& out) const;

    const ReportTemplate& m_report;
    std::vector<std::vector<Resolved>> m_items;       // per section, per item
    std::vector<std::vector<int>> m_conditionColumns; // per section, per condition
    double m_stretchEdge = 0;        // right edge of the stretch column; what lies from it moves
    double m_stretchExtra = 0;       // millimetres the page is wider than drawn (0: no stretch)
    std::vector<int> m_groupColumns; // per group level - 1
    std::vector<Accumulator> m_totals;

    LayoutSink* m_sink = nullptr;
    LayoutOptions m_options;
    QSizeF m_pageSize;
    int m_page = 0;
    double m_y = 0;
    double m_bodyTop = 0;
    bool m_inPageFrame = false;
    int m_contentBands = 0; // bands of the page other than its header and footer
    bool m_breakPending = false;
    bool m_lastPage = false;
    int m_openGroups = 0;
    const Record* m_unaccumulated = nullptr; // the record whose detail is being placed
};

} // namespace zorv::report
