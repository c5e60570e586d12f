// A laid-out report: pages of positioned texts, lines and boxes, in millimetres from the
// page's top-left corner, with nothing left to compute. Renderers and writers read only this.
#pragma once

#include "report/template_model.h"

#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace zorv::report {

struct PlacedItem {
    enum Kind { Text, Line, Box };
    Kind kind = Text;
    QRectF rect; // lines run from topLeft to bottomRight
    QString text;
    std::optional<double> number; // the amount or count behind the text, for spreadsheets
    Align align = Align::Left;
    bool bold = false;
    bool italic = false;
    double points = 9;
    double lineWidth = 0.25;
};

// One printed instance of a section.
struct PlacedBand {
    SectionKind kind = SectionKind::Detail;
    double top = 0; // millimetres from the top of the page
    std::vector<PlacedItem> items;
};

struct LaidOutPage {
    int number = 1;
    QSizeF sizeMm;
    std::vector<PlacedBand> bands;
};

// Where the layout sends its output, band by band, so a long report never has to be held.
class LayoutSink {
public:
    virtual ~LayoutSink() = default;
    virtual void beginPage(int number, QSizeF sizeMm) = 0;
    virtual void addBand(PlacedBand&& band) = 0;
    virtual void endPage() = 0;
};

// Keeps every page, for the preview and for tests.
class PageCollector : public LayoutSink {
public:
    void beginPage(int number, QSizeF sizeMm) override { m_pages.push_back({number, sizeMm, {}}); }
    void addBand(PlacedBand&& band) override { m_pages.back().bands.push_back(std::move(band)); }
    void endPage() override {}
    std::vector<LaidOutPage>& pages() { return m_pages; }

private:
    std::vector<LaidOutPage> m_pages;
};

} // namespace zorv::report
