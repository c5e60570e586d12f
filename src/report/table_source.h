// The records of a work table in the order a report prints them, read one at a time from
// the database, so a report of any length needs the memory of one record.
#pragma once

#include "jet/database.h"
#include "report/template_model.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorv::report {

class TableSource {
public:
    // Reads the table's fields. Throws jet::Error (3078 when there is no such table).
    // The database must outlive the source.
    TableSource(jet::Database& db, const QString& table);

    const QString& table() const { return m_table; }
    const QStringList& columns() const { return m_columns; }
    // The field's place without regard to case; -1 when the table lacks it.
    int columnIndex(const QString& name) const;

    // Starts a pass over the records in `order` (data-order keys and unknown fields are
    // passed over), restricted by a selection formula ("{Informe.Cuenta} = '1101'",
    // written in the SQL layer's expression language; "" for all records). A selection
    // the layer refuses is left out and reported in `warnings`. Throws jet::Error.
    void start(const std::vector<SortSpec>& order, const QString& selection, QStringList* warnings);
    // Moves to the next record; false after the last.
    bool next();
    const std::vector<jet::Value>& values() const { return m_values; }

    // Records the selection lets through (the whole table when it is refused).
    std::int64_t count(const QString& selection);

    // "{Informe.Cuenta} = 'x'" -> "[Cuenta] = 'x'".
    static QString selectionToCriteria(const QString& selection);

private:
    std::string selectSql(const std::vector<SortSpec>& order, const QString& criteria) const;

    jet::Database& m_db;
    QString m_table;
    QStringList m_columns;
    std::optional<jet::Cursor> m_cursor;
    std::vector<jet::Value> m_values;
};

} // namespace zorv::report
