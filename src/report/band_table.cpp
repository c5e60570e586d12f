// Rows and columns out of placed bands, and the tab-text and sheet sinks built on them.
#include "report/band_table.h"

#include <algorithm>
#include <cmath>

namespace zorv::report {

namespace {

// Lines and boxes are left out of the column layout, because a rule or frame as wide as the page
// would overlap every text and merge all columns into one.
bool isPrinted(ItemKind kind) {
    return kind != ItemKind::Line && kind != ItemKind::Box;
}

std::vector<QRectF> itemRects(const ReportTemplate& report, bool detailOnly) {
    std::vector<QRectF> rects;
    for (const Section& s : report.sections) {
        if (detailOnly && s.kind != SectionKind::Detail) continue;
        for (const ReportItem& item : s.items)
            if (isPrinted(item.kind))
                rects.push_back(item.rect.translated(report.page.marginsMm.left(), 0));
    }
    return rects;
}

// Rows of a band are the distinct tops of its texts, closer than this counting as one.
constexpr double kSameLineMm = 1.0;

} // namespace

BandTable::BandTable(const ReportTemplate& report) {
    std::vector<QRectF> rects = itemRects(report, true);
    // A template whose detail sections print nothing takes its columns from every section instead.
    // With nothing printed anywhere, the table has no columns.
    if (rects.empty()) rects = itemRects(report, false);
    std::sort(rects.begin(), rects.end(),
              [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    for (const QRectF& r : rects) {
        // Rectangles are sorted by left edge and merge while one starts inside the current column,
        // within 0.01 mm: [10,40], [35,60] and [70,90] give the columns [10,60] and [70,90]. Edges
        // that only touch, as in [10,40] and [40,50], stay two columns.
        if (!m_columns.empty() && r.left() < m_columns.back().second - 0.01)
            m_columns.back().second = std::max(m_columns.back().second, r.right());
        else
            m_columns.push_back({r.left(), r.right()});
    }
}

std::vector<double> BandTable::columnWidthsPoints() const {
    std::vector<double> widths;
    for (const auto& [left, right] : m_columns)
        widths.push_back((right - left) * 72.0 / 25.4);
    return widths;
}

// The column under whose span the text's centre lies, or the nearest one.
int BandTable::columnFor(const QRectF& rect) const {
    const double centre = rect.center().x();
    int best = 0;
    // Only a strictly smaller distance replaces the current best, so the first of several equally
    // near columns wins. With no columns the result is 0.
    double bestDistance = INFINITY;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const auto [left, right] = m_columns[i];
        // Distance is zero inside the span and otherwise runs to the nearer edge: a centre at 65
        // against [10,60] is 5 away.
        const double distance = centre < left ? left - centre : centre > right ? centre - right : 0;
        if (distance < bestDistance) {
            best = int(i);
            bestDistance = distance;
        }
    }
    return best;
}

std::vector<std::vector<const PlacedItem*>> BandTable::rowsOf(const PlacedBand& band) const {
    std::vector<const PlacedItem*> texts;
    for (const PlacedItem& item : band.items)
        if (item.kind == PlacedItem::Text) texts.push_back(&item);
    // The sort is stable, so texts with the same top keep the band's order, and that order decides
    // which one keeps a contested column.
    std::stable_sort(texts.begin(), texts.end(), [](const PlacedItem* a, const PlacedItem* b) {
        return a->rect.top() < b->rect.top();
    });
    std::vector<std::vector<const PlacedItem*>> rows;
    double rowTop = -INFINITY;
    for (const PlacedItem* item : texts) {
        // The gap is measured from the row's first top, not from the previous text. Tops at 0, 0.6
        // and 1.2 therefore make two rows, not one.
        if (item->rect.top() - rowTop >= kSameLineMm) {
            rows.emplace_back(m_columns.size(), nullptr);
            rowTop = item->rect.top();
        }
        std::vector<const PlacedItem*>& row = rows.back();
        std::size_t column = std::size_t(std::max(0, columnFor(item->rect)));
        // A text whose column is already taken moves right to the next free cell, and past the
        // last column the row grows. Two texts under column 2 of three land in cells 2 and 3,
        // giving a row of four.
        while (column < row.size() && row[column])
            ++column;
        if (column >= row.size()) row.resize(column + 1, nullptr);
        row[column] = item;
    }
    return rows;
}

TabTextSink::TabTextSink(const ReportTemplate& report, QIODevice& out, QString delimiter)
    : m_table(report)
    , m_out(&out)
    , m_delimiter(std::move(delimiter)) {
    m_out.setEncoding(QStringConverter::Utf8);
}

void TabTextSink::addBand(PlacedBand&& band) {
    for (const auto& row : m_table.rowsOf(band)) {
        std::size_t used = row.size();
        // Trailing empty cells are dropped so a line ends at its last text, while inner empty
        // cells keep their delimiters. With ";" the row [A, null, B, null] is written as "A;;B".
        while (used > 0 && !row[used - 1])
            --used;
        for (std::size_t i = 0; i < used; ++i) {
            if (i > 0) m_out << m_delimiter;
            if (row[i]) m_out << row[i]->text;
        }
        m_out << QLatin1Char('\n');
    }
}

SheetSink::SheetSink(const ReportTemplate& report, QString name)
    : m_table(report) {
    m_sheet.name = std::move(name);
    m_sheet.columnWidthsPoints = m_table.columnWidthsPoints();
}

void SheetSink::addBand(PlacedBand&& band) {
    for (const auto& row : m_table.rowsOf(band)) {
        // Each sheet row has the band row's length, which can exceed the column count. Cells with
        // nothing printed stay default-constructed.
        std::vector<SheetCell>& cells = m_sheet.rows.emplace_back(row.size());
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (!row[i]) continue;
            cells[i].bold = row[i]->bold;
            // When an item carries a number, the cell gets the number and not the printed text.
            if (row[i]->number)
                cells[i].value = *row[i]->number;
            else
                cells[i].value = row[i]->text;
        }
    }
}

} // namespace zorv::report
