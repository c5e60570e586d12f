// Running the console's statements through the SQL layer.
#include "core/db/sql_console.h"

#include "jet/database.h"

namespace zorv {

void SqlConsole::run(const std::string& sql, SqlConsoleOutput& out) {
    try {
        runOne(sql, out);
    } catch (...) {
        rollbackAll();
        throw;
    }
}

void SqlConsole::runScript(const NextStatement& next, SqlConsoleOutput& out) {
    try {
        m_db.beginTransaction();
        while (const auto sql = next())
            runOne(*sql, out);
        m_db.commit();
    } catch (...) {
        rollbackAll();
        throw;
    }
}

void SqlConsole::runOne(const std::string& sql, SqlConsoleOutput& out) {
    if (jet::Database::returnsRows(sql)) {
        jet::Cursor cursor = m_db.query(sql);
        std::vector<std::string> names;
        for (const jet::ResultColumn& column : cursor.columns())
            names.push_back(column.name);
        out.columns(names);
        std::vector<jet::Value> values(names.size());
        while (cursor.next()) {
            for (std::size_t c = 0; c < values.size(); ++c)
                values[c] = cursor.value(int(c));
            out.row(values);
        }
    } else {
        out.changed(m_db.execute(sql));
    }
    out.finished();
}

// A rollback that fails itself leaves the transaction to SQLite, which drops it when the
// connection closes.
void SqlConsole::rollbackAll() {
    try {
        while (m_db.inTransaction())
            m_db.rollback();
    } catch (const jet::Error&) {
    }
}

} // namespace zorv
