// Pictures from the resources, drawn with the SVG renderer so they stay sharp at any size.
#include "ui/shell/icons.h"

#include <QPainter>
#include <QSvgRenderer>

namespace zorv::ui {

namespace {

QString resourcePath(const QString& name) {
    return QStringLiteral(":/resources/icons/") + name + QStringLiteral(".svg");
}

} // namespace

QIcon icon(const QString& name) {
    QIcon result;
    for (int side : {16, 20, 24, 32, 48})
        result.addPixmap(picture(name, QSize(side, side)));
    return result;
}

QPixmap picture(const QString& name, QSize size, qreal devicePixelRatio) {
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resourcePath(name));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace zorv::ui
