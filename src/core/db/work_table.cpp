// Reading a work table for the report engine with one SELECT per pass, sorted and filtered
// by SQLite, read forward through the SQL layer's cursor.
#include "core/db/work_table.h"

#include "jet/database.h"
#include "jet/error.h"

namespace zorv {

namespace {

std::string bracketed(const QString& name) {
    QString n = name;
    n.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return "[" + n.toStdString() + "]";
}

std::string where(const QString& criteria) {
    return criteria.isEmpty() ? std::string() : " WHERE (" + criteria.toStdString() + ")";
}

void warnRefused(const QString& label, const jet::Error& e, QStringList* warnings) {
    if (warnings)
        *warnings << QStringLiteral("fórmula de selección omitida (%1): %2")
                         .arg(label, QString::fromStdString(e.what()));
}

} // namespace

void dropWorkTable(jet::Database& db, const std::string& table) {
    try {
        db.execute("Drop Table " + table);
    } catch (const jet::Error& e) {
        if (e.number() != jet::kErrNoSuchTable) throw;
    }
}

WorkTable::WorkTable(const QString& databasePath, const std::string& password, const QString& table)
    : m_db(jet::Database::open(databasePath.toStdString(), {.password = password}))
    , m_table(table) {
    jet::Cursor probe = m_db->query("SELECT * FROM " + bracketed(table) + " WHERE 1 = 0");
    for (const jet::ResultColumn& c : probe.columns())
        m_columns << QString::fromStdString(c.name);
}

WorkTable::~WorkTable() = default;

int WorkTable::columnIndex(const QString& name) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

std::string WorkTable::selectSql(const std::vector<WorkTableKey>& keys,
                                 const QString& criteria) const {
    std::string order;
    for (const WorkTableKey& k : keys) {
        if (columnIndex(k.field) < 0) continue;
        order += (order.empty() ? " ORDER BY " : ", ") + bracketed(k.field);
        if (k.descending) order += " DESC";
    }
    return "SELECT * FROM " + bracketed(m_table) + where(criteria) + order;
}

std::string WorkTable::countSql(const QString& criteria) const {
    return "SELECT Count(*) FROM " + bracketed(m_table) + where(criteria);
}

// The cursor of `sqlFor(criteria)`; when the layer refuses the criteria, the reason goes to
// `warnings` and the cursor of `sqlFor("")` is returned instead.
jet::Cursor WorkTable::filtered(const std::function<std::string(const QString&)>& sqlFor,
                                const QString& criteria, const QString& label,
                                QStringList* warnings) {
    try {
        return m_db->query(sqlFor(criteria));
    } catch (const jet::Error& e) {
        if (criteria.isEmpty()) throw;
        warnRefused(label, e, warnings);
        return m_db->query(sqlFor({}));
    }
}

void WorkTable::start(const std::vector<WorkTableKey>& keys, const QString& criteria,
                      const QString& label, QStringList* warnings) {
    m_cursor.reset();
    m_cursor = std::make_unique<jet::Cursor>(
        filtered([&](const QString& c) { return selectSql(keys, c); }, criteria, label, warnings));
}

bool WorkTable::next() {
    if (!m_cursor || !m_cursor->next()) return false;
    const int n = int(m_columns.size());
    m_values.resize(std::size_t(n));
    for (int i = 0; i < n; ++i)
        m_values[std::size_t(i)] = m_cursor->value(i);
    return true;
}

std::int64_t WorkTable::count(const QString& criteria, const QString& label,
                              QStringList* warnings) {
    jet::Cursor c =
        filtered([this](const QString& c) { return countSql(c); }, criteria, label, warnings);
    return c.next() ? c.value(0).toInt() : 0;
}

} // namespace zorv
