// Searching the rows of a lookup: forward from the current row, then backward.
#include "core/common/lookup_rows.h"

#include <algorithm>

namespace zorv {

namespace {

bool matches(const LookupRows::Row& row, LookupColumn column, const QString& text) {
    const QString& cell = column == LookupColumn::First ? row.first : row.second;
    return cell.contains(text, Qt::CaseInsensitive);
}

} // namespace

int searchLookupRows(const LookupRows& rows, int current, LookupColumn column,
                     const QString& text) {
    const int count = int(rows.rows.size());
    if (count == 0) return -1;
    for (int i = current + 1; i < count; ++i)
        if (matches(rows.rows[std::size_t(i)], column, text)) return i;
    for (int i = std::min(current, count) - 1; i >= 0; --i)
        if (matches(rows.rows[std::size_t(i)], column, text)) return i;
    return -1;
}

} // namespace zorv
