// Small helpers of the template model: page size in millimetres, section heights, lookups.
#include "report/template_model.h"

#include <algorithm>

namespace zorv::report {

QSizeF PageSetup::sizeMm() const {
    const QSizeF portrait = QPageSize(size).size(QPageSize::Millimeter);
    if (orientation == QPageLayout::Landscape) return portrait.transposed();
    return portrait;
}

double ReportTemplate::heightOf(const Section& section) {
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
    return const_cast<ReportTemplate*>(this)->find(kind, group);
}

} // namespace zorv::report
