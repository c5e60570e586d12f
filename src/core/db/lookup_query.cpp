// The rows of a generic lookup, read from a query.
#include "core/db/lookup_query.h"

#include "jet/error.h"

namespace zorv {

namespace {

QString textOf(const jet::Value& value) {
    return value.isNull() ? QString() : QString::fromStdString(value.toText());
}

} // namespace

LookupRows loadLookupRows(jet::Database& db, std::string_view sql, const QString& keyColumn,
                          const jet::Params& params) {
    jet::Cursor cursor = db.query(sql, params);
    const auto& columns = cursor.columns();
    if (columns.size() < 2) jet::raise(jet::kErrInvalidArgument);
    const int key = cursor.columnIndex(keyColumn.toStdString());
    if (key < 0) jet::raise(jet::kErrNoSuchField, keyColumn.toStdString());
    LookupRows rows;
    rows.firstHeader = QString::fromStdString(columns[0].name);
    rows.secondHeader = QString::fromStdString(columns[1].name);
    while (cursor.next())
        rows.rows.push_back(
            {textOf(cursor.value(0)), textOf(cursor.value(1)), textOf(cursor.value(key))});
    return rows;
}

} // namespace zorv
