// The entry search's rows and matching.
#include "core/journal/entry_search.h"

#include "core/db/field_values.h"

namespace zorv {

namespace {

// IsNull is tested explicitly because a Null Agrupado does not satisfy `<> 'S'`, and those entries
// would otherwise be missing from the ordinary list.
const char* const kOrdinary = "SELECT Asiento, Detalle FROM Asientos "
                              "WHERE (Agrupado <> 'S' OR IsNull(Agrupado)) ORDER BY Asiento";
const char* const kGrouping = "SELECT Asiento, Detalle FROM Asientos "
                              "WHERE Agrupado = 'S' ORDER BY Asiento";

} // namespace

LookupRows EntrySearch::entries(EntryKind kind) {
    // The rows are built inside the retried step, so a retry starts from an empty list and never
    // duplicates rows.
    return m_rule.run([&] {
        LookupRows rows{QStringLiteral("Nro. Asiento"), QStringLiteral("Detalle"), {}};
        jet::Cursor cursor = m_db.query(kind == EntryKind::Grouping ? kGrouping : kOrdinary);
        while (cursor.next()) {
            // The number goes through toInt, so it has no leading zeros. The same text is both the
            // shown column and the key.
            const QString number = QString::number(cursor.value(0).toInt());
            rows.rows.push_back({number, textOf(cursor.value(1)), number});
        }
        return rows;
    });
}

int findEntryRow(const LookupRows& entries, int current, EntrySearchColumn column,
                 const QString& text) {
    // Number maps to the first lookup column and Description to the second, matching the column
    // order built in entries().
    return searchLookupRows(
        entries, current,
        column == EntrySearchColumn::Number ? LookupColumn::First : LookupColumn::Second, text);
}

} // namespace zorv
