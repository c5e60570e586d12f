// Small helpers of the template model: page size in millimetres, section heights, lookups.
#include "report/template_model.h"

#include <algorithm>

namespace zorv::report {

namespace {

QSizeF sizeOf(QPageSize::PageSizeId size, QPageLayout::Orientation orientation) {
    // QPageSize gives the portrait size, so landscape swaps width and height.
    const QSizeF portrait = QPageSize(size).size(QPageSize::Millimeter);
    if (orientation == QPageLayout::Landscape) return portrait.transposed();
    return portrait;
}

} // namespace

QSizeF PageSetup::sizeMm() const {
    return sizeOf(size, orientation);
}

double PageSetup::extraWidthMm() const {
    // The result is negative when the printed page is narrower than the designed one.
    return sizeMm().width() - sizeOf(designSize, designOrientation).width();
}

double ReportTemplate::heightOf(const Section& section) {
    // A height of 0 counts as set; only a negative height is measured from the items.
    if (section.height >= 0) return section.height;
    double lowest = 0;
    for (const ReportItem& item : section.items)
        lowest = std::max({lowest, item.rect.top(), item.rect.bottom()});
    return lowest;
}

Section* ReportTemplate::find(SectionKind kind, int group) {
    for (Section& s : sections)
        if (s.kind == kind && s.group == group) return &s;
    return nullptr;
}

const Section* ReportTemplate::find(SectionKind kind, int group) const {
    // The const overload reuses the non-const search without changing the template.
    return const_cast<ReportTemplate*>(this)->find(kind, group);
}

} // namespace zorv::report
