// Index CSV: parse every line, then diff against the stored years and write the years that
// change, all in one transaction.
#include "core/currency/index_import.h"

#include "core/common/formats.h"
#include "core/common/retry.h"
#include "core/currency/inflation_indices.h"
#include "core/journal/transaction_scope.h"
#include "jet/database.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace zorv {
namespace {

QChar separatorOf(const QString& line) {
    if (line.contains(u';')) return u';';
    if (line.contains(u'\t')) return u'\t';
    return u',';
}

QStringList fieldsOf(const QString& line) {
    QStringList fields = line.split(separatorOf(line));
    for (QString& f : fields) {
        f = f.trimmed();
        if (f.size() >= 2 && f.startsWith(u'"') && f.endsWith(u'"')) f = f.mid(1, f.size() - 2);
        f = f.trimmed();
    }
    return fields;
}

QString lineError(int line, const QString& why) {
    return QStringLiteral("Línea %1: %2").arg(line).arg(why);
}

std::optional<int> wholeNumber(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    if (!digits.match(text).hasMatch()) return std::nullopt;
    return text.toInt();
}

// One data line, or why not.
std::optional<QString> readLine(const QStringList& f, int line, IndexValue& out) {
    if (f.size() != 3)
        return lineError(line, QStringLiteral("se esperan tres campos: año, mes y valor"));
    const auto year = wholeNumber(f[0]);
    if (!year || f[0].size() != 4) return lineError(line, QStringLiteral("el año no es válido"));
    const auto month = wholeNumber(f[1]);
    if (!month || *month < 1 || *month > 12)
        return lineError(line, QStringLiteral("el mes debe ser de 1 a 12"));
    const auto value = parseIndexValue(f[2]);
    if (!value || value->units <= 0)
        return lineError(line, QStringLiteral("el índice debe ser un número mayor que cero"));
    out = {*year, *month, *value, line};
    return std::nullopt;
}

QString monthKey(int year, int month) {
    return QStringLiteral("%1/%2").arg(month, 2, 10, QChar(u'0')).arg(year);
}

QString indexText(const std::optional<jet::Currency>& v) {
    return v ? formatAmount(*v, 4) : QStringLiteral("sin índice");
}

} // namespace

ParsedIndexFile parseIndexCsv(const QString& text) {
    ParsedIndexFile parsed;
    std::map<std::pair<int, int>, IndexValue> seen;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    bool firstData = true;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList fields = fieldsOf(line);
        const bool header = firstData && !wholeNumber(fields.value(0));
        firstData = false;
        if (header) continue;
        IndexValue v;
        if (auto error = readLine(fields, i + 1, v)) {
            parsed.error = error;
            return parsed;
        }
        const auto [it, added] = seen.emplace(std::pair{v.year, v.month}, v);
        if (!added && it->second.value != v.value) {
            parsed.error = lineError(v.line, QStringLiteral("el mes %1 ya figura en la línea %2 "
                                                            "con otro valor")
                                                 .arg(monthKey(v.year, v.month))
                                                 .arg(it->second.line));
            return parsed;
        }
        if (added) parsed.values.push_back(v);
    }
    if (parsed.values.empty()) parsed.error = QStringLiteral("El archivo no tiene índices");
    return parsed;
}

QStringList IndexImportResult::report() const {
    QStringList out;
    for (const IndexChange& c : changes)
        out << monthKey(c.year, c.month) + QStringLiteral(": ") + indexText(c.before) +
                   QStringLiteral(" -> ") + indexText(c.after);
    out << QStringLiteral("%1 mes(es) agregado(s) o cambiado(s), %2 sin cambios")
               .arg(changes.size())
               .arg(unchanged);
    return out;
}

IndexImportResult importIndexCsv(jet::Database& exercise, Interaction& ui, const QString& text,
                                 bool dryRun) {
    IndexImportResult result;
    const ParsedIndexFile parsed = parseIndexCsv(text);
    if (parsed.error) {
        result.error = parsed.error;
        return result;
    }
    RetryRule rule(ui);
    rule.run([&] {
        result.changes.clear();
        result.unchanged = 0;
        TransactionScope transaction(exercise);
        std::map<int, IndexYear> years;
        for (const IndexValue& v : parsed.values) {
            if (!years.count(v.year))
                years[v.year] = readIndexYear(exercise, v.year).value_or(IndexYear{v.year, {}});
            auto& month = years[v.year].months[std::size_t(v.month - 1)];
            if (month == v.value) {
                ++result.unchanged;
                continue;
            }
            result.changes.push_back({v.year, v.month, month, v.value});
            month = v.value;
        }
        std::sort(result.changes.begin(), result.changes.end(),
                  [](const IndexChange& a, const IndexChange& b) {
                      return std::pair{a.year, a.month} < std::pair{b.year, b.month};
                  });
        if (dryRun || result.changes.empty()) return;
        for (const auto& [year, row] : years)
            writeIndexYear(exercise, row);
        transaction.commit();
        result.written = true;
    });
    return result;
}

} // namespace zorv
