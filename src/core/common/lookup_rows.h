// The rows a generic lookup shows: two visible columns with their headers and, per row,
// the value of the key column the lookup hands back. Services fill it from their own
// queries (see core/db/lookup_query.h); the lookup window only shows and searches it.
#pragma once

#include <QString>

#include <vector>

namespace zorv {

struct LookupRows {
    struct Row {
        QString first;  // first visible column, as text
        QString second; // second visible column, as text
        QString key;    // the key column's value, what choosing the row returns
    };
    QString firstHeader;
    QString secondHeader;
    std::vector<Row> rows;
};

// Which visible column a lookup search looks in.
enum class LookupColumn { First, Second };

// The search of the lookup: the first row after `current` whose chosen column contains
// `text` (ignoring case); when none follows, the nearest such row before `current`. The
// current row itself is never the answer. Returns the row's index, or -1 when nothing
// matches or there are no rows. The text is taken literally: quotes, "*" and "%" are
// ordinary characters.
int searchLookupRows(const LookupRows& rows, int current, LookupColumn column, const QString& text);

} // namespace zorv
