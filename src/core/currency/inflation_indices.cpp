// The Indices table: reading a row's twelve months (Null and 0 both mean "no index"),
// writing all twelve, and the lookups over a snapshot of every year.
#include "core/currency/inflation_indices.h"

#include "core/common/formats.h"
#include "core/journal/transaction_scope.h"
#include "jet/decimal.h"

namespace zorv {
namespace {

const char* const kColumns[12] = {"Enero",      "febrero", "marzo",     "abril",
                                  "mayo",       "junio",   "julio",     "agosto",
                                  "septiembre", "octubre", "noviembre", "diciembre"};

std::string monthList() {
    std::string list;
    for (int m = 0; m < 12; ++m)
        list += std::string(m ? ", " : "") + kColumns[m];
    return list;
}

// A stored month: Null and 0 are "no index"; the value is rounded half to even to four
// decimals through its decimal text, never through binary arithmetic.
std::optional<jet::Currency> storedIndex(const jet::Value& v) {
    if (v.isNull()) return std::nullopt;
    const jet::Currency c = v.toCurrency();
    if (c.units <= 0) return std::nullopt;
    return c;
}

IndexYear indexYearOf(const jet::Cursor& c) {
    IndexYear y;
    y.year = int(c.value(0).toInt());
    for (int m = 0; m < 12; ++m)
        y.months[std::size_t(m)] = storedIndex(c.value(m + 1));
    return y;
}

std::string selectYears() {
    return "SELECT [Year], " + monthList() + " FROM Indices";
}

} // namespace

const char* indexColumn(int month) {
    return kColumns[month - 1];
}

std::optional<int> normalizeYear(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < 0 || t.startsWith(u'-') || t.startsWith(u'+')) return std::nullopt;
    if (t.size() <= 2) return n < 30 ? 2000 + n : 1900 + n;
    if (t.size() == 4 && n >= 1000) return n;
    return std::nullopt;
}

std::optional<jet::Currency> parseIndexValue(const QString& text) {
    auto number = jet::parseNumber(text.trimmed().toStdString());
    if (!number || number->negative) return std::nullopt;
    number->round(4, true);
    const auto units = number->scaled(4);
    if (!units) return std::nullopt;
    return jet::Currency::fromUnits(*units);
}

IndexTable IndexTable::load(jet::Database& exercise) {
    IndexTable table;
    jet::Cursor c = exercise.query(selectYears());
    while (c.next()) {
        IndexYear y = indexYearOf(c);
        table.m_years[y.year] = y;
    }
    return table;
}

std::optional<jet::Currency> IndexTable::at(int year, int month) const {
    if (month < 1 || month > 12) return std::nullopt;
    const auto it = m_years.find(year);
    if (it == m_years.end()) return std::nullopt;
    return it->second.months[std::size_t(month - 1)];
}

std::optional<IndexYear> readIndexYear(jet::Database& exercise, int year) {
    jet::Cursor c = exercise.query(selectYears() + " WHERE [Year] = ?",
                                   {jet::Value::integer(year, jet::Type::Integer)});
    if (!c.next()) return std::nullopt;
    return indexYearOf(c);
}

void writeIndexYear(jet::Database& exercise, const IndexYear& y) {
    jet::Params values;
    for (const auto& month : y.months)
        values.add(jet::Value::dbl(month ? month->toDouble() : 0.0));
    values.add(jet::Value::integer(y.year, jet::Type::Integer));
    std::string update = "UPDATE Indices SET ";
    for (int m = 0; m < 12; ++m)
        update += std::string(m ? ", " : "") + kColumns[m] + " = ?";
    if (exercise.execute(update + " WHERE [Year] = ?", values) > 0) return;
    exercise.execute("INSERT INTO Indices (" + monthList() +
                         ", [Year]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     values);
}

InflationIndices::InflationIndices(jet::Database& exercise, Interaction& ui)
    : m_db(exercise)
    , m_rule(ui) {}

std::optional<IndexYear> InflationIndices::year(int year) {
    return m_rule.run([&] { return readIndexYear(m_db, year); });
}

std::vector<int> InflationIndices::years() {
    return m_rule.run([&] {
        std::vector<int> out;
        jet::Cursor c = m_db.query("SELECT [Year] FROM Indices ORDER BY [Year]");
        while (c.next())
            out.push_back(int(c.value(0).toInt()));
        return out;
    });
}

void InflationIndices::save(const IndexYear& year) {
    m_rule.run([&] {
        TransactionScope transaction(m_db);
        writeIndexYear(m_db, year);
        transaction.commit();
    });
}

bool InflationIndices::remove(int year) {
    return m_rule.run([&] {
        return m_db.execute("DELETE FROM Indices WHERE [Year] = ?",
                            {jet::Value::integer(year, jet::Type::Integer)}) > 0;
    });
}

} // namespace zorv
