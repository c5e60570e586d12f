// Turns placed bands into rows of cells for the table-like exports (tab-separated text,
// spreadsheet, word processor): one row per printed line of a band, each text in the
// column under which it printed, so totals land under the amounts they add up.
#pragma once

#include "report/export/sheet.h"
#include "report/page_model.h"
#include "report/template_model.h"

#include <QTextStream>

#include <memory>
#include <vector>

class QFile;

namespace zorv::report {

class BandTable {
public:
    // Columns are taken from the detail sections' items (all sections' when the detail
    // has none), side by side from left to right.
    explicit BandTable(const ReportTemplate& report);

    int columnCount() const { return int(m_columns.size()); }
    // Column widths in points, for spreadsheets.
    std::vector<double> columnWidthsPoints() const;
    // The band's texts as rows of cells; a cell is null where nothing printed.
    std::vector<std::vector<const PlacedItem*>> rowsOf(const PlacedBand& band) const;

private:
    int columnFor(const QRectF& rect) const;

    std::vector<std::pair<double, double>> m_columns; // left and right, millimetres
};

// Writes the bands as lines of cells separated by `delimiter`, each as printed
// ("1.234,56"), to a file.
class TabTextSink : public LayoutSink {
public:
    TabTextSink(const ReportTemplate& report, QIODevice& out, QString delimiter);
    void beginPage(int, QSizeF) override {}
    void addBand(PlacedBand&& band) override;
    void endPage() override {}

private:
    BandTable m_table;
    QTextStream m_out;
    QString m_delimiter;
};

// Collects the bands into a Sheet: amounts as numbers, bold texts bold.
class SheetSink : public LayoutSink {
public:
    SheetSink(const ReportTemplate& report, QString name);
    void beginPage(int, QSizeF) override {}
    void addBand(PlacedBand&& band) override;
    void endPage() override {}
    Sheet& sheet() { return m_sheet; }

private:
    BandTable m_table;
    Sheet m_sheet;
};

} // namespace zorv::report
