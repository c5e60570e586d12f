// Painting the printed entry: twips to device units, fonts and right-aligned amounts.
#include "ui/journal/entry_printer.h"

#include "report/export/atomic_output.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace zorv::ui {

namespace {

// A twip is a twentieth of a point, so an inch holds 1440.
constexpr int kTwipsPerInch = 1440;

// Turns twips into device units at a given resolution, truncating; 1440 twips at 600 dpi give 600,
// and 720 twips at 96 dpi give 48.
class TwipScale {
public:
    explicit TwipScale(int dpi)
        : m_dpi(dpi) {}
    // The product is taken in 64 bits, so a large twip value times a high dpi does not overflow
    // before the division.
    int operator()(int twips) const { return int(qint64(twips) * m_dpi / kTwipsPerInch); }

private:
    int m_dpi;
};

QFont fontOf(const PrintFont& font, QPaintDevice& device) {
    QFont f(font.family, font.pointSize);
    f.setBold(font.bold);
    f.setUnderline(font.underline);
    // Rebuilding the font for the device makes its metrics match the printer or PDF resolution
    // rather than the screen's.
    return QFont(f, &device);
}

void paintText(QPainter& painter, const PrintText& item, const TwipScale& scale) {
    painter.setFont(fontOf(item.font, *painter.device()));
    const QFontMetrics metrics = painter.fontMetrics();
    // The item's y is the top of the text; plain drawText takes a baseline, so the ascent is
    // added.
    const int x = scale(item.x), y = scale(item.y);
    if (item.alignWidthOf.isEmpty()) {
        painter.drawText(x, y + metrics.ascent(), item.text);
        return;
    }
    // When alignWidthOf is set, the text is right-aligned in a box as wide as that sample string,
    // so amounts end at the same x.
    const QRect box(x, y, metrics.horizontalAdvance(item.alignWidthOf), metrics.height());
    painter.drawText(box, Qt::AlignRight | Qt::AlignTop, item.text);
}

void paintPage(QPainter& painter, const PrintPage& page, const TwipScale& scale) {
    for (const PrintRule& rule : page.rules)
        painter.drawLine(scale(rule.x1), scale(rule.y), scale(rule.x2), scale(rule.y));
    for (const PrintText& text : page.texts)
        paintText(painter, text, scale);
}

int twipsOf(double points) {
    // Twenty twips per point; any fraction is dropped.
    return int(points * 20.0);
}

} // namespace

PrintPageSize pageSizeOf(const QPagedPaintDevice& device) {
    const QPageLayout layout = device.pageLayout();
    // The height that can be painted and the full page height, both in twips, are what layoutEntry
    // lays the pages out against.
    return {twipsOf(layout.paintRect(QPageLayout::Point).height()),
            twipsOf(layout.fullRect(QPageLayout::Point).height())};
}

void paintPages(QPainter& painter, QPagedPaintDevice& device, const std::vector<PrintPage>& pages) {
    const TwipScale scale(device.logicalDpiY());
    QPen pen = painter.pen();
    // The pen grows with resolution: 6 units at 600 dpi, and never under 1 at 96 dpi or less.
    pen.setWidth(qMax(1, device.logicalDpiY() / 96));
    painter.setPen(pen);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Each page after the first needs newPage before it is painted.
        if (i > 0) device.newPage();
        paintPage(painter, pages[i], scale);
    }
}

bool printEntry(const EntryPrintData& entry, Interaction& ui) {
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    // The loop repeats only while the painter cannot begin and the user answers Retry; an empty
    // printer name tells the user there is no default printer.
    for (;;) {
        QPainter painter;
        if (painter.begin(&printer)) {
            paintPages(painter, printer, layoutEntry(entry, pageSizeOf(printer)));
            return painter.end();
        }
        const QString reason = printer.printerName().isEmpty()
                                   ? QStringLiteral("No hay una impresora predeterminada")
                                   : QStringLiteral("No se pudo iniciar la impresión");
        if (ui.ask(QStringLiteral("Imprimir Comprobante - ") + reason, Buttons::RetryCancel,
                   Icon::Error) != Answer::Retry)
            return false;
    }
}

bool writeEntryPdf(const EntryPrintData& entry, const QString& path) {
    report::AtomicOutput file;
    if (!file.open(path, nullptr)) return false;
    {
        QPdfWriter writer(&file.device());
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(6, 6, 6, 6), QPageLayout::Millimeter);
        writer.setResolution(600);
        QPainter painter;
        if (!painter.begin(&writer)) return false;
        paintPages(painter, writer, layoutEntry(entry, pageSizeOf(writer)));
        if (!painter.end()) return false;
    }
    return file.commit(nullptr);
}

} // namespace zorv::ui
