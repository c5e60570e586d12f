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
PagePainter::CachedFont& PagePainter::fontFor(const PlacedItem& item, double points, double scale,
                                              const QPaintDevice* device) {
    const double dpi = device->logicalDpiY();
    for (const auto& f : m_fonts)
        if (f->points == points && f->bold == item.bold && f->italic == item.italic &&
            f->scale == scale && f->dpi == dpi)
            return *f;
    PlacedItem sized = item;
    sized.points = points;
    QFont font = fontOf(m_family, sized, scale);
    auto metrics = std::make_unique<QFontMetricsF>(font, device);
    m_fonts.push_back(std::make_unique<CachedFont>(CachedFont{
        points, item.bold, item.italic, scale, dpi, std::move(font), std::move(metrics), {}}));
    return *m_fonts.back();
}

double PagePainter::CachedFont::width(const QString& text) {
    // Bounded: amounts and descriptions seldom repeat, and a long report must not grow.
    constexpr qsizetype kKeptWidths = 20000;
    if (const auto it = widths.constFind(text); it != widths.cend()) return *it;
    const double w = metrics->horizontalAdvance(text);
    if (widths.size() >= kKeptWidths) widths.clear();
    widths.insert(text, w);
    return w;
}

QString withoutTrailingSpaces(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    return end == text.size() ? text : text.left(end);
}

TextFit fitMeasured(const PlacedItem& item, QString text, double width,
                    const QFontMetricsF& metrics, double boxWidth) {
    if (width <= boxWidth) return {std::move(text), 1};
    if (item.align == Align::Left) return {metrics.elidedText(text, Qt::ElideRight, boxWidth), 1};
    return {std::move(text), std::max(kSmallestScale, boxWidth * kFitMargin / width)};
}

TextFit fitText(const PlacedItem& item, const QFontMetricsF& metrics, double boxWidth) {
    QString text = withoutTrailingSpaces(item.text);
    const double width = metrics.horizontalAdvance(text);
    return fitMeasured(item, std::move(text), width, metrics, boxWidth);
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

// The text at its place in the box, centred on the box's height as a single line: the
// baseline lies half the free height plus the ascent below the box's top.
void PagePainter::drawText(QPainter& painter, const PlacedItem& item, const QRectF& rect,
                           double scale, const QFont*& current) {
    CachedFont& font = fontFor(item, item.points, scale, painter.device());
    QString text = withoutTrailingSpaces(item.text);
    if (text.isEmpty()) return;
    // One line: what would break it prints as a space.
    if (std::any_of(text.cbegin(), text.cend(),
                    [](QChar c) { return c == u'\n' || c == u'\r' || c == QChar::LineSeparator; }))
        for (QChar& c : text)
            if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator) c = u' ';
    const double width = font.width(text);
    const TextFit fit = fitMeasured(item, text, width, *font.metrics, rect.width());
    CachedFont& drawn =
        fit.scale < 1 ? fontFor(item, item.points * fit.scale, scale, painter.device()) : font;
    const double drawnWidth = fit.scale < 1 || fit.text != text ? drawn.width(fit.text) : width;
    const double x = item.align == Align::Right    ? rect.right() - drawnWidth
                     : item.align == Align::Center ? rect.center().x() - drawnWidth / 2
                                                   : rect.left();
    const QFontMetricsF& m = *drawn.metrics;
    const double baseline =
        rect.top() + (rect.height() - (m.ascent() + m.descent())) / 2 + m.ascent();
    if (current != &drawn.font) painter.setFont(drawn.font);
    current = &drawn.font;
    painter.drawText(QPointF(x, baseline), fit.text);
}

void PagePainter::drawBand(QPainter& painter, const PlacedBand& band, double dotsPerMm) {
    const double dpi = painter.device()->logicalDpiY();
    const double scale = dotsPerMm * 25.4 / (dpi > 0 ? dpi : 72);
    const QFont* current = nullptr; // the font last set on the painter
    for (const PlacedItem& item : band.items) {
        const QRectF rect = scaled(item.rect, dotsPerMm);
        if (item.kind == PlacedItem::Text) {
            drawText(painter, item, rect, scale, current);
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
