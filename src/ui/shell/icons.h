// The program's own pictures (icons, logo, background), drawn as SVG and kept in the
// resources.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace zorv::ui {

// The icon `name` (e.g. "chart"), scalable.
QIcon icon(const QString& name);
// The picture `name` drawn at `size` device-independent pixels, sharp on any screen.
QPixmap picture(const QString& name, QSize size, qreal devicePixelRatio = 1.0);

} // namespace zorv::ui
