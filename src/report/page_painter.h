// Draws laid-out bands and pages with QPainter: the one drawing routine behind the PDF
// file, the printer and the screen preview.
#pragma once

#include "report/page_model.h"

#include <QFont>
#include <QString>

#include <vector>

class QFontMetricsF;
class QPainter;
class QPagedPaintDevice;

namespace zorv::report {

// How a text is drawn in its box. A left-aligned text wider than the box is cut with an
// ellipsis, so a long description never runs into the amounts beside it. Centred and
// right-aligned texts (amounts, titles) are never cut, since a cut amount reads as another
// number: they are drawn smaller, `scale` times their point size, until they fit.
struct TextFit {
    QString text;
    double scale = 1;
};
TextFit fitText(const PlacedItem& item, const QFontMetricsF& metrics, double boxWidth);

// A text item fitted into its box with the family's metrics at print resolution, and the
// part of the page, in millimetres, it then covers (for layout checks).
TextFit fitAtPrint(const PlacedItem& item, const QString& fontFamily);
QRectF drawnExtent(const PlacedItem& item, const QString& fontFamily);

class PagePainter {
public:
    explicit PagePainter(QString fontFamily);

    // Draws with `painter` at `dotsPerMm` device pixels per millimetre, the page's
    // top-left corner at the painter's origin.
    void drawBand(QPainter& painter, const PlacedBand& band, double dotsPerMm);
    void drawPage(QPainter& painter, const LaidOutPage& page, double dotsPerMm);

private:
    const QFont& fontFor(const PlacedItem& item, double scale);

    struct CachedFont {
        double points;
        bool bold;
        bool italic;
        double scale;
        QFont font;
    };
    QString m_family;
    std::vector<CachedFont> m_fonts;
};

// Paints bands onto a paged device (QPdfWriter, QPrinter) as the layout hands them over,
// so no page is kept. The device's page layout must be set before the first page.
class PaintingSink : public LayoutSink {
public:
    PaintingSink(QPagedPaintDevice& device, const QString& fontFamily);
    ~PaintingSink() override;

    void beginPage(int number, QSizeF sizeMm) override;
    void addBand(PlacedBand&& band) override;
    void endPage() override {}
    // Ends painting; false when the device could not be painted on (an unwritable file).
    bool finish();

private:
    QPagedPaintDevice& m_device;
    PagePainter m_painter;
    std::unique_ptr<QPainter> m_qpainter;
    double m_dotsPerMm = 1;
    bool m_ok = true;
};

} // namespace zorv::report
