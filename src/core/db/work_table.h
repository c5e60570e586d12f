// A work table of the scratch database read for a report: its fields, then its records in
// the order asked, one at a time, so that a report of any length needs the memory of one
// record. The report engine reads work tables only through this, never with SQL of its own.
#pragma once

#include "core/common/values.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace jet {
class Database;
class Cursor;
} // namespace jet

namespace zorv {

// One sort key: a field of the table, ascending or descending.
struct WorkTableKey {
    QString field;
    bool descending = false;
};

// Drops `table` of `db`, as each build of a work table does before creating it again. Only
// a missing table (Jet 3078) is ignored: a locked or full database, or any other failure,
// reaches the caller as jet::Error, so a stale table is never taken for a fresh one.
void dropWorkTable(jet::Database& db, const std::string& table);

class WorkTable {
public:
    // Opens the database at `databasePath` with `password` and reads the fields of
    // `table`. Throws jet::Error (3078 when there is no such table, 3031 for a wrong
    // password).
    WorkTable(const QString& databasePath, const std::string& password, const QString& table);
    ~WorkTable();
    WorkTable(const WorkTable&) = delete;
    WorkTable& operator=(const WorkTable&) = delete;

    const QString& table() const { return m_table; }
    const QStringList& columns() const { return m_columns; }
    // The field's place without regard to case; -1 when the table lacks it.
    int columnIndex(const QString& name) const;

    // Starts a pass over the records sorted by `keys` (a key naming no field is passed
    // over) and restricted by `criteria`, an expression of the SQL layer ("" for all
    // records). Criteria the layer refuses are left out and the reason added to `warnings`
    // (with `label`, the criteria as the caller wrote them). Throws jet::Error.
    void start(const std::vector<WorkTableKey>& keys, const QString& criteria, const QString& label,
               QStringList* warnings);
    // Moves to the next record; false after the last.
    bool next();
    const std::vector<jet::Value>& values() const { return m_values; }
    // Exchanges the current record with `record`; the next record is read over what it
    // held. Saves a copy of every value on a pass that keeps each record for a while.
    void swapValues(std::vector<jet::Value>& record) { m_values.swap(record); }

    // The records the criteria let through; criteria the layer refuses are left out as in
    // start(), with the reason in `warnings`. Throws jet::Error on any other failure.
    std::int64_t count(const QString& criteria, const QString& label, QStringList* warnings);

private:
    std::string selectSql(const std::vector<WorkTableKey>& keys, const QString& criteria) const;
    std::string countSql(const QString& criteria) const;
    jet::Cursor filtered(const std::function<std::string(const QString&)>& sqlFor,
                         const QString& criteria, const QString& label, QStringList* warnings);

    std::unique_ptr<jet::Database> m_db;
    QString m_table;
    QStringList m_columns;
    std::unique_ptr<jet::Cursor> m_cursor;
    std::vector<jet::Value> m_values;
};

} // namespace zorv
