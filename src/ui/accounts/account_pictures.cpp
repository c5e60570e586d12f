// The account tree's pictures as SVG text, rendered at the tree's 32 by 32 size (and at
// twice that for dense screens).
#include "ui/accounts/account_pictures.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace zorv::ui {

namespace {

constexpr const char* kClosedFolder =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
<path d="M3 8.5a2 2 0 0 1 2-2h7l3 3h12a2 2 0 0 1 2 2V25a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z"
 fill="#e0a526" stroke="#9a6b0c" stroke-width="1"/>
<path d="M3 12.5h26V25a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z" fill="#f3c24f" stroke="#9a6b0c" stroke-width="1"/>
<text x="16" y="24" font-family="sans-serif" font-size="10" font-weight="bold" fill="#7a5208"
 text-anchor="middle">&#931;</text></svg>)";

constexpr const char* kOpenFolder = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
<path d="M3 8.5a2 2 0 0 1 2-2h7l3 3h11a2 2 0 0 1 2 2v2H3z" fill="#e0a526" stroke="#9a6b0c" stroke-width="1"/>
<path d="M6.5 13.5h24l-4 12.5a1.5 1.5 0 0 1-1.4 1H4.6a1 1 0 0 1-1-1.3z" fill="#ffd86b"
 stroke="#9a6b0c" stroke-width="1"/>
<text x="17" y="24" font-family="sans-serif" font-size="10" font-weight="bold" fill="#7a5208"
 text-anchor="middle">&#931;</text></svg>)";

constexpr const char* kLedgerSheet = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
<path d="M7 3.5h13l6 6V28a1 1 0 0 1-1 1H7a1 1 0 0 1-1-1V4.5a1 1 0 0 1 1-1z" fill="#ffffff"
 stroke="#4a6a8a" stroke-width="1"/>
<path d="M20 3.5v6h6" fill="#dce8f4" stroke="#4a6a8a" stroke-width="1"/>
<path d="M16 12v15" stroke="#c0392b" stroke-width="1"/>
<path d="M9 14.5h14M9 18.5h14M9 22.5h14" stroke="#6f8fb0" stroke-width="1.2"/></svg>)";

// The pixmap is filled transparent first because a new QPixmap's contents are undefined. The
// renderer scales the 32-unit viewBox to the whole pixmap, so one SVG text serves both sizes.
QPixmap render(const char* svg, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer{QByteArray(svg)};
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

// Each mode gets a 32 and a 64 pixel pixmap; QIcon picks the one that best fits the requested size
// and device pixel ratio.
QIcon iconOf(const char* normal, const char* selected) {
    QIcon icon;
    for (int size : {32, 64}) {
        icon.addPixmap(render(normal, size), QIcon::Normal);
        icon.addPixmap(render(selected, size), QIcon::Selected);
    }
    return icon;
}

} // namespace

QIcon groupingAccountIcon() {
    // Built once on the first call and returned as a copy after that; QIcon copies share their
    // data.
    static const QIcon icon = iconOf(kClosedFolder, kOpenFolder);
    return icon;
}

QIcon postableAccountIcon() {
    // The ledger sheet serves for both the normal and the selected state.
    static const QIcon icon = iconOf(kLedgerSheet, kLedgerSheet);
    return icon;
}

} // namespace zorv::ui
