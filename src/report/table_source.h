// The records of a work table in the order a report prints them: the template's sort
// fields and selection formula turned into the terms of the core's WorkTable, which reads
// the scratch database. The engine itself issues no SQL and holds no database handle.
#pragma once

#include "core/db/work_table.h"
#include "report/template_model.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zorv::report {

class TableSource {
public:
    // Opens the work table `table` of the database at `databasePath`. Throws jet::Error
    // (3078 when there is no such table).
    TableSource(const QString& databasePath, const std::string& password, const QString& table);

    const QString& table() const { return m_table.table(); }
    const QStringList& columns() const { return m_table.columns(); }
    // The field's place without regard to case; -1 when the table lacks it.
    int columnIndex(const QString& name) const { return m_table.columnIndex(name); }

    // Starts a pass over the records in `order` (data-order keys and unknown fields are
    // passed over), restricted by a selection formula ("{Informe.Cuenta} = '1101'",
    // written in the SQL layer's expression language; "" for all records). A selection
    // the layer refuses is left out and reported in `warnings`. Throws jet::Error.
    void start(const std::vector<SortSpec>& order, const QString& selection, QStringList* warnings);
    // Moves to the next record; false after the last.
    bool next() { return m_table.next(); }
    const std::vector<jet::Value>& values() const { return m_table.values(); }
    // Exchanges the current record with `record`, instead of copying it out.
    void swapValues(std::vector<jet::Value>& record) { m_table.swapValues(record); }

    // Records the selection lets through; a refused selection is left out as in start()
    // and reported in `warnings`. Throws jet::Error on any other failure.
    std::int64_t count(const QString& selection, QStringList* warnings);

    // "{Informe.Cuenta} = 'x'" -> "[Cuenta] = 'x'".
    static QString selectionToCriteria(const QString& selection);

private:
    WorkTable m_table;
};

} // namespace zorv::report
