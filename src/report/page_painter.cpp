// Painting of placed items: texts in their boxes with their alignment, lines and boxes
// with their widths, all scaled from millimetres to the device.
#include "report/page_painter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <memory>

namespace zorv::report {

PagePainter::PagePainter(QString fontFamily)
    : m_family(std::move(fontFamily)) {}

// Fonts are sized for the painter's device: `scale` turns the item's points into the
// device's points when it is drawn at another size than its own resolution (the preview).
const QFont& PagePainter::fontFor(const PlacedItem& item, double scale) {
    for (const CachedFont& f : m_fonts)
        if (f.points == item.points && f.bold == item.bold && f.italic == item.italic &&
            f.scale == scale)
            return f.font;
    QFont font(m_family);
    font.setPointSizeF(item.points * scale);
    font.setBold(item.bold);
    font.setItalic(item.italic);
    font.setStyleHint(QFont::SansSerif);
    m_fonts.push_back({item.points, item.bold, item.italic, scale, font});
    return m_fonts.back().font;
}

namespace {

int alignmentFlags(Align align) {
    const int h = align == Align::Right    ? Qt::AlignRight
                  : align == Align::Center ? Qt::AlignHCenter
                                           : Qt::AlignLeft;
    return h | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
}

// A left-aligned text wider than its box is cut with an ellipsis, so that a long description
// never runs into the amounts beside it. Centred and right-aligned texts (amounts, titles)
// are drawn whole: a cut amount would read as another number.
// Trailing spaces (a name padded to its column's size) print nothing and cut nothing.
QString fitted(const PlacedItem& item, const QFont& font, QPainter& painter, const QRectF& rect) {
    if (item.align != Align::Left) return item.text;
    QString text = item.text;
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    const QFontMetricsF metrics(font, painter.device());
    if (metrics.horizontalAdvance(text) <= rect.width()) return text;
    return metrics.elidedText(text, Qt::ElideRight, rect.width());
}

QRectF scaled(const QRectF& mm, double dotsPerMm) {
    return {mm.left() * dotsPerMm, mm.top() * dotsPerMm, mm.width() * dotsPerMm,
            mm.height() * dotsPerMm};
}

} // namespace

void PagePainter::drawBand(QPainter& painter, const PlacedBand& band, double dotsPerMm) {
    const double dpi = painter.device()->logicalDpiY();
    const double scale = dotsPerMm * 25.4 / (dpi > 0 ? dpi : 72);
    for (const PlacedItem& item : band.items) {
        const QRectF rect = scaled(item.rect, dotsPerMm);
        if (item.kind == PlacedItem::Text) {
            const QFont& font = fontFor(item, scale);
            painter.setFont(font);
            painter.drawText(rect, alignmentFlags(item.align), fitted(item, font, painter, rect));
            continue;
        }
        QPen pen(Qt::black);
        pen.setWidthF(item.lineWidth * dotsPerMm);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        if (item.kind == PlacedItem::Line)
            painter.drawLine(rect.topLeft(), rect.bottomRight());
        else
            painter.drawRect(rect);
        painter.setPen(Qt::black);
    }
}

void PagePainter::drawPage(QPainter& painter, const LaidOutPage& page, double dotsPerMm) {
    for (const PlacedBand& band : page.bands)
        drawBand(painter, band, dotsPerMm);
}

PaintingSink::PaintingSink(QPagedPaintDevice& device, const QString& fontFamily)
    : m_device(device)
    , m_painter(fontFamily) {}

PaintingSink::~PaintingSink() {
    finish();
}

void PaintingSink::beginPage(int, QSizeF) {
    if (!m_ok) return;
    if (m_qpainter) {
        m_ok = m_device.newPage();
        return;
    }
    m_qpainter = std::make_unique<QPainter>();
    m_ok = m_qpainter->begin(&m_device);
    m_dotsPerMm = m_device.logicalDpiX() / 25.4;
    m_qpainter->setPen(Qt::black);
}

void PaintingSink::addBand(PlacedBand&& band) {
    if (m_ok && m_qpainter) m_painter.drawBand(*m_qpainter, band, m_dotsPerMm);
}

bool PaintingSink::finish() {
    if (m_qpainter && m_qpainter->isActive()) m_ok = m_qpainter->end() && m_ok;
    return m_ok && m_qpainter;
}

} // namespace zorv::report
