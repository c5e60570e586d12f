// Reading a work table for the report engine with one SELECT per pass, sorted and
// filtered by SQLite, read forward through the SQL layer's cursor.
#include "report/table_source.h"

#include "jet/error.h"

#include <QRegularExpression>

namespace zorv::report {

namespace {

std::string bracketed(const QString& name) {
    QString n = name;
    n.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return "[" + n.toStdString() + "]";
}

} // namespace

TableSource::TableSource(jet::Database& db, const QString& table)
    : m_db(db)
    , m_table(table) {
    jet::Cursor probe = m_db.query("SELECT * FROM " + bracketed(table) + " WHERE 1 = 0");
    for (const jet::ResultColumn& c : probe.columns())
        m_columns << QString::fromStdString(c.name);
}

int TableSource::columnIndex(const QString& name) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString TableSource::selectionToCriteria(const QString& selection) {
    static const QRegularExpression field(
        QStringLiteral("\\{\\s*(?:[^{}.]*\\.)?([^{}.]*?)\\s*\\}"));
    QString criteria = selection;
    criteria.replace(field, QStringLiteral("[\\1]"));
    return criteria.trimmed();
}

std::string TableSource::selectSql(const std::vector<SortSpec>& order,
                                   const QString& criteria) const {
    std::string sql = "SELECT * FROM " + bracketed(m_table);
    if (!criteria.isEmpty()) sql += " WHERE (" + criteria.toStdString() + ")";
    std::string keys;
    for (const SortSpec& s : order) {
        if (s.direction == SortDirection::DataOrder || columnIndex(s.field) < 0) continue;
        keys += (keys.empty() ? " ORDER BY " : ", ") + bracketed(s.field);
        if (s.direction == SortDirection::Descending) keys += " DESC";
    }
    return sql + keys;
}

void TableSource::start(const std::vector<SortSpec>& order, const QString& selection,
                        QStringList* warnings) {
    const QString criteria = selectionToCriteria(selection);
    m_cursor.reset();
    try {
        m_cursor.emplace(m_db.query(selectSql(order, criteria)));
    } catch (const jet::Error& e) {
        if (criteria.isEmpty()) throw;
        if (warnings)
            *warnings << QStringLiteral("fórmula de selección omitida (%1): %2")
                             .arg(selection, QString::fromStdString(e.what()));
        m_cursor.emplace(m_db.query(selectSql(order, {})));
    }
}

bool TableSource::next() {
    if (!m_cursor || !m_cursor->next()) return false;
    const int n = int(m_columns.size());
    m_values.resize(std::size_t(n));
    for (int i = 0; i < n; ++i)
        m_values[std::size_t(i)] = m_cursor->value(i);
    return true;
}

std::int64_t TableSource::count(const QString& selection) {
    const QString criteria = selectionToCriteria(selection);
    const std::string from = "SELECT Count(*) FROM " + bracketed(m_table);
    try {
        jet::Cursor c = m_db.query(
            criteria.isEmpty() ? from : from + " WHERE (" + criteria.toStdString() + ")");
        return c.next() ? c.value(0).toInt() : 0;
    } catch (const jet::Error&) {
        jet::Cursor c = m_db.query(from);
        return c.next() ? c.value(0).toInt() : 0;
    }
}

} // namespace zorv::report
