// Running the console's statements through the SQL layer.
#include "core/db/sql_console.h"

#include "jet/database.h"

#include <set>

namespace zorv {

void SqlConsole::run(const std::string& sql, SqlConsoleOutput& out) {
    try {
        runOne(sql, out);
    } catch (...) {
        rollbackAll();
        throw;
    }
}

namespace {

// The problems of `after` whose text `before` did not have.
BrokenBook newProblems(const std::vector<BookProblem>& before, std::vector<BookProblem> after) {
    std::set<QString> known;
    for (const BookProblem& problem : before)
        known.insert(problemText(problem));
    std::erase_if(after, [&](const BookProblem& p) { return known.count(problemText(p)) > 0; });
    return after;
}

} // namespace

CheckedAction SqlConsole::runChecked(const std::string& sql, SqlConsoleOutput& out,
                                     const KeepDespite& keep) {
    if (jet::Database::returnsRows(sql)) {
        run(sql, out);
        return {};
    }
    const std::vector<BookProblem> before = checkBook(m_db);
    try {
        m_db.beginTransaction();
        CheckedAction action;
        action.changed = m_db.execute(sql);
        action.broken = newProblems(before, checkBook(m_db));
        action.kept = action.broken.empty() || keep(action.broken);
        if (!action.kept) {
            rollbackAll();
            return action;
        }
        m_db.commit();
        out.changed(action.changed);
        out.finished();
        return action;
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
