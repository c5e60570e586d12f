// Painting of placed items: texts in their boxes with their alignment, lines and boxes
// with their widths, all scaled from millimetres to the device.
#include "report/page_painter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <memory>

namespace zorv::report {

namespace {

int alignmentFlags(Align align) {
    const int h = align == Align::Right    ? Qt::AlignRight
                  : align == Align::Center ? Qt::AlignHCenter
                                           : Qt::AlignLeft;
    return h | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
}

QRectF scaled(const QRectF& mm, double dotsPerMm) {
    return {mm.left() * dotsPerMm, mm.top() * dotsPerMm, mm.width() * dotsPerMm,
            mm.height() * dotsPerMm};
}

QFont fontOf(const QString& family, const PlacedItem& item, double scale) {
    QFont font(family);
    font.setPointSizeF(item.points * scale);
    font.setBold(item.bold);
    font.setItalic(item.italic);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// An amount shrinks to no less than half its size; a text that still does not fit is drawn
// at that size whole.
constexpr double kSmallestScale = 0.5;
// Hinting makes widths differ a little between resolutions: what fits, fits with room.
constexpr double kFitMargin = 0.97;

} // namespace

PagePainter::PagePainter(QString fontFamily)
    : m_family(std::move(fontFamily)) {}

// Fonts are sized for the painter's device: `scale` turns the item's points into the
// device's points when it is drawn at another size than its own resolution (the preview).
const QFont& PagePainter::fontFor(const PlacedItem& item, double scale) {
    for (const CachedFont& f : m_fonts)
        if (f.points == item.points && f.bold == item.bold && f.italic == item.italic &&
            f.scale == scale)
            return f.font;
    m_fonts.push_back({item.points, item.bold, item.italic, scale, fontOf(m_family, item, scale)});
    return m_fonts.back().font;
}

TextFit fitText(const PlacedItem& item, const QFontMetricsF& metrics, double boxWidth) {
    QString text = item.text;
    // Trailing spaces (a name padded to its column's size) print nothing and cut nothing.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    const double width = metrics.horizontalAdvance(text);
    if (width <= boxWidth) return {text, 1};
    if (item.align == Align::Left) return {metrics.elidedText(text, Qt::ElideRight, boxWidth), 1};
    return {text, std::max(kSmallestScale, boxWidth * kFitMargin / width)};
}

namespace {

constexpr double kPrintDotsPerMm = 1200 / 25.4;

QImage printResolution() {
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(int(kPrintDotsPerMm * 1000));
    device.setDotsPerMeterY(int(kPrintDotsPerMm * 1000));
    return device;
}

} // namespace

TextFit fitAtPrint(const PlacedItem& item, const QString& fontFamily) {
    const QImage device = printResolution();
    return fitText(item, QFontMetricsF(fontOf(fontFamily, item, 1), &device),
                   item.rect.width() * kPrintDotsPerMm);
}

QRectF drawnExtent(const PlacedItem& item, const QString& fontFamily) {
    const QImage device = printResolution();
    const TextFit fit = fitAtPrint(item, fontFamily);
    const QFontMetricsF drawn(fontOf(fontFamily, item, fit.scale), &device);
    const double width = drawn.horizontalAdvance(fit.text) / kPrintDotsPerMm;
    const double left = item.align == Align::Right    ? item.rect.right() - width
                        : item.align == Align::Center ? item.rect.center().x() - width / 2
                                                      : item.rect.left();
    return {left, item.rect.top(), width, item.rect.height()};
}

void PagePainter::drawBand(QPainter& painter, const PlacedBand& band, double dotsPerMm) {
    const double dpi = painter.device()->logicalDpiY();
    const double scale = dotsPerMm * 25.4 / (dpi > 0 ? dpi : 72);
    for (const PlacedItem& item : band.items) {
        const QRectF rect = scaled(item.rect, dotsPerMm);
        if (item.kind == PlacedItem::Text) {
            const QFont& font = fontFor(item, scale);
            const TextFit fit = fitText(item, QFontMetricsF(font, painter.device()), rect.width());
            painter.setFont(fit.scale < 1 ? fontOf(m_family, item, scale * fit.scale) : font);
            painter.drawText(rect, alignmentFlags(item.align), fit.text);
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
