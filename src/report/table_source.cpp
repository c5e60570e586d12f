// A report's pass over its work table, in the template's terms.
#include "report/table_source.h"

#include <QRegularExpression>

namespace zorv::report {

TableSource::TableSource(const QString& databasePath, const std::string& password,
                         const QString& table)
    : m_table(databasePath, password, table) {}

QString TableSource::selectionToCriteria(const QString& selection) {
    // This matches an optional "table." prefix and spaces inside the braces. Example: "{
    // Informe.Cuenta } = '1101'" gives "[Cuenta] = '1101'".
    static const QRegularExpression field(
        QStringLiteral("\\{\\s*(?:[^{}.]*\\.)?([^{}.]*?)\\s*\\}"));
    QString criteria = selection;
    criteria.replace(field, QStringLiteral("[\\1]"));
    return criteria.trimmed();
}

void TableSource::start(const std::vector<SortSpec>& order, const QString& selection,
                        QStringList* warnings) {
    std::vector<WorkTableKey> keys;
    // Data-order specs add no key, so the table's own order decides among the records they cover.
    for (const SortSpec& s : order)
        if (s.direction != SortDirection::DataOrder)
            keys.push_back({s.field, s.direction == SortDirection::Descending});
    // The WorkTable gets both the converted criteria and the selection as the caller wrote it.
    m_table.start(keys, selectionToCriteria(selection), selection, warnings);
}

std::int64_t TableSource::count(const QString& selection, QStringList* warnings) {
    return m_table.count(selectionToCriteria(selection), selection, warnings);
}

} // namespace zorv::report
