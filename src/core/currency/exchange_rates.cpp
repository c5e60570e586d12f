// Cotizaciones: rows in date order, each rate Null/0 read as missing, and the lookup of
// the rate in force on a date.
#include "core/currency/exchange_rates.h"

#include "core/currency/inflation_indices.h"
#include "core/journal/transaction_scope.h"

#include <algorithm>

namespace zorv {
namespace {

const char* const kDuplicate = "Ya existe una cotización con esa fecha";

std::optional<jet::Currency> storedRate(const jet::Value& v) {
    if (v.isNull()) return std::nullopt;
    const jet::Currency c = v.toCurrency();
    if (c.units <= 0) return std::nullopt;
    return c;
}

jet::Params rowValues(const RateRow& row) {
    jet::Params p;
    for (const auto& rate : row.rates)
        p.add(rate ? jet::Value::dbl(rate->toDouble()) : jet::Value::null());
    p.add(jet::Value::date(jet::DateTime{row.date.days, 0}));
    return p;
}

bool dateTaken(jet::Database& db, const jet::DateTime& date) {
    jet::Cursor c = db.query("SELECT Count(*) FROM Cotizaciones WHERE Fecha = ?",
                             {jet::Value::date(jet::DateTime{date.days, 0})});
    return c.next() && c.value(0).toInt() > 0;
}

} // namespace

std::optional<jet::Currency> parseRate(const QString& text) {
    const auto value = parseIndexValue(text);
    if (!value || value->units <= 0) return std::nullopt;
    return value;
}

std::vector<RateRow> readRateRows(jet::Database& exercise) {
    std::vector<RateRow> rows;
    jet::Cursor c = exercise.query("SELECT Fecha, Moneda1, Moneda2, Moneda3, Moneda4, Moneda5 "
                                   "FROM Cotizaciones ORDER BY Fecha");
    while (c.next()) {
        if (c.value(0).isNull()) continue;
        RateRow row;
        row.date = c.value(0).toDate();
        for (int i = 0; i < kCurrencyCount; ++i)
            row.rates[std::size_t(i)] = storedRate(c.value(i + 1));
        rows.push_back(row);
    }
    return rows;
}

RateTable RateTable::load(jet::Database& exercise) {
    RateTable table;
    table.m_rows = readRateRows(exercise);
    return table;
}

std::optional<jet::Currency> RateTable::rateOn(const jet::DateTime& date, int currency) const {
    if (currency < 1 || currency > kCurrencyCount) return std::nullopt;
    const auto after =
        std::upper_bound(m_rows.begin(), m_rows.end(), date.days,
                         [](std::int32_t day, const RateRow& row) { return day < row.date.days; });
    if (after == m_rows.begin()) return std::nullopt;
    return std::prev(after)->rates[std::size_t(currency - 1)];
}

ExchangeRates::ExchangeRates(jet::Database& exercise, Interaction& ui)
    : m_db(exercise)
    , m_rule(ui) {}

std::vector<RateRow> ExchangeRates::list() {
    return m_rule.run([&] { return readRateRows(m_db); });
}

std::optional<QString> ExchangeRates::add(const RateRow& row) {
    return m_rule.run([&]() -> std::optional<QString> {
        TransactionScope transaction(m_db);
        if (dateTaken(m_db, row.date)) return QString::fromUtf8(kDuplicate);
        m_db.execute("INSERT INTO Cotizaciones (Moneda1, Moneda2, Moneda3, Moneda4, Moneda5, "
                     "Fecha) VALUES (?, ?, ?, ?, ?, ?)",
                     rowValues(row));
        transaction.commit();
        return std::nullopt;
    });
}

std::optional<QString> ExchangeRates::update(const jet::DateTime& original, const RateRow& row) {
    return m_rule.run([&]() -> std::optional<QString> {
        TransactionScope transaction(m_db);
        if (row.date.days != original.days && dateTaken(m_db, row.date))
            return QString::fromUtf8(kDuplicate);
        jet::Params p = rowValues(row);
        p.add(jet::Value::date(jet::DateTime{original.days, 0}));
        if (m_db.execute("UPDATE Cotizaciones SET Moneda1 = ?, Moneda2 = ?, Moneda3 = ?, "
                         "Moneda4 = ?, Moneda5 = ?, Fecha = ? WHERE Fecha = ?",
                         p) == 0)
            return QStringLiteral("La cotización ya no existe");
        transaction.commit();
        return std::nullopt;
    });
}

bool ExchangeRates::remove(const jet::DateTime& date) {
    return m_rule.run([&] {
        return m_db.execute("DELETE FROM Cotizaciones WHERE Fecha = ?",
                            {jet::Value::date(jet::DateTime{date.days, 0})}) > 0;
    });
}

jet::DateTime ExchangeRates::proposedDate(const jet::DateTime& today) {
    const std::vector<RateRow> rows = list();
    if (rows.empty()) return jet::DateTime{today.days, 0};
    return jet::DateTime{rows.back().date.days + 1, 0};
}

} // namespace zorv
