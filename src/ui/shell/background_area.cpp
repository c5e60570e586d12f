// The backdrop is drawn once per size into a brush, so children move over it cheaply.
#include "ui/shell/background_area.h"

#include "ui/shell/icons.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace zorv::ui {

BackgroundArea::BackgroundArea(const QString& caption, QWidget* parent)
    : QMdiArea(parent)
    , m_caption(caption) {
    setObjectName(QStringLiteral("mdiArea"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setBackground(Qt::white);
}

void BackgroundArea::setCaption(const QString& caption) {
    m_caption = caption;
    redrawBackdrop();
}

void BackgroundArea::resizeEvent(QResizeEvent* event) {
    QMdiArea::resizeEvent(event);
    redrawBackdrop();
}

void BackgroundArea::redrawBackdrop() {
    const QSize area = viewport()->size();
    if (area.isEmpty()) return;
    const qreal ratio = devicePixelRatioF();
    QPixmap backdrop(area * ratio);
    backdrop.setDevicePixelRatio(ratio);
    backdrop.fill(Qt::white);

    QPainter painter(&backdrop);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = std::clamp(std::min(area.width(), area.height()) * 2 / 5, 120, 420);
    QFont font = painter.font();
    font.setPixelSize(std::max(16, side / 8));
    font.setBold(true);
    const int textHeight = QFontMetrics(font).height();
    const int top = (area.height() - side - textHeight) / 2;
    const QRect pictureRect((area.width() - side) / 2, top, side, side);
    painter.drawPixmap(pictureRect,
                       picture(QStringLiteral("background"), pictureRect.size(), ratio));

    painter.setFont(font);
    painter.setPen(QColor(0xd5, 0xdd, 0xea));
    painter.drawText(QRect(0, pictureRect.bottom(), area.width(), textHeight), Qt::AlignCenter,
                     m_caption);
    painter.end();
    setBackground(QBrush(backdrop));
}

} // namespace zorv::ui
