// Options by name. The name picks a column of Opciones from the catalog before any
// statement is built, so only a real column's own name ever reaches the SQL text.
#include "core/db/options.h"

#include "core/common/safe_text.h"
#include "jet/error.h"

#include <optional>
#include <string>

namespace zorv {

namespace {

// The bracketed name of the column of Opciones called `name`, or nothing.
std::optional<std::string> optionColumn(jet::Database& db, const QString& name) {
    const jet::TableInfo* table = db.catalog().table("Opciones");
    const jet::ColumnInfo* column = table ? table->column(name.toStdString()) : nullptr;
    if (!column || column->name.find(']') != std::string::npos) return std::nullopt;
    return "[" + column->name + "]";
}

bool hasRow(jet::Database& db, const std::string& column) {
    jet::Cursor rows = db.query("SELECT " + column + " FROM Opciones");
    return rows.next();
}

} // namespace

QString readOption(jet::Database& db, const QString& name) {
    try {
        const auto column = optionColumn(db, name);
        if (!column) return {};
        jet::Cursor rows = db.query("SELECT " + *column + " FROM Opciones");
        return rows.next() ? safeText(rows.value(0)) : QString();
    } catch (const jet::Error&) {
        return {};
    }
}

bool writeOption(jet::Database& db, const QString& name, const QString& value) {
    try {
        const auto column = optionColumn(db, name);
        if (!column) return false;
        const jet::Params params{jet::Value::text(value.toStdString())};
        if (hasRow(db, *column))
            db.execute("UPDATE Opciones SET " + *column + " = ?", params);
        else
            db.execute("INSERT INTO Opciones (" + *column + ") VALUES (?)", params);
        return true;
    } catch (const jet::Error&) {
        return false;
    }
}

} // namespace zorv
