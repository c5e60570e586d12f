// Next numbers and the opening entry's number, read from the exercise database.
#include "core/db/numbering.h"

#include "core/common/field_rules.h"
#include "jet/error.h"

#include <cmath>
#include <optional>

namespace zorv {

namespace {

// "[name]" of a catalog name; names holding "]" never come from our own schema.
std::string bracketed(const std::string& name) {
    if (name.find(']') != std::string::npos) jet::raise(jet::kErrNoSuchField, name);
    return "[" + name + "]";
}

} // namespace

std::int64_t nextNumber(jet::Database& db, const QString& table, const QString& column) {
    const jet::TableInfo* info = db.catalog().table(table.toStdString());
    if (!info) jet::raise(jet::kErrNoSuchTable, table.toStdString());
    const jet::ColumnInfo* field = info->column(column.toStdString());
    if (!field) jet::raise(jet::kErrNoSuchField, column.toStdString());
    const std::string name = bracketed(field->name);
    jet::Cursor rows = db.query("SELECT " + name + " FROM " + bracketed(info->name) +
                                " ORDER BY VAL(" + name + ") ASC");
    std::optional<jet::Value> last;
    while (rows.next())
        last = rows.value(0);
    if (!last) return 1;
    const QString text = last->isNull() ? QString() : QString::fromStdString(last->toText());
    return std::int64_t(std::trunc(numericValue(text))) + 1;
}

std::int64_t openingEntryNumber(jet::Database& db) {
    jet::Cursor rows = db.query("SELECT AsiAper FROM Opciones");
    if (!rows.next()) return 0;
    const jet::Value value = rows.value(0);
    return value.isNull() ? 0 : value.toInt();
}

} // namespace zorv
