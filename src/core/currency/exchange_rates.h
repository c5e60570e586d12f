// Exchange rates (table Cotizaciones): one row per date with the rate of each of the five
// currencies, in force from that date until the next row. A rate is how many units of the
// current currency one unit of that currency is worth. A Null or 0 rate is "no rate": the
// converted balance refuses to convert with it instead of taking 1.
#pragma once

#include "core/common/interaction.h"
#include "core/common/retry.h"
#include "core/currency/currencies.h"
#include "jet/database.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace zorv {

struct RateRow {
    jet::DateTime date;
    // Each currency's rate; nothing when stored Null or 0.
    std::array<std::optional<jet::Currency>, kCurrencyCount> rates;
};

// A typed rate ("1,5", "1.5", "1.234,5"): exact, half to even to four decimals; nothing
// for text that is not a number or is not above 0.
std::optional<jet::Currency> parseRate(const QString& text);

// Every rate row, read once for a run's lookups.
class RateTable {
public:
    // Throws jet::Error.
    static RateTable load(jet::Database& exercise);
    // The rate of `currency` (1..5) in force on `date`: that of the latest row dated on or
    // before it. Nothing when there is no such row or its rate is missing: a rate of a
    // later or earlier row is never borrowed.
    std::optional<jet::Currency> rateOn(const jet::DateTime& date, int currency) const;
    const std::vector<RateRow>& rows() const { return m_rows; }

private:
    std::vector<RateRow> m_rows; // by date
};

// Reads every row in date order inside the caller's step. Throws jet::Error.
std::vector<RateRow> readRateRows(jet::Database& exercise);

// The window's and the command line's service: each call runs under the retry rule and
// throws RetryCancelled on its Cancel. Changes are refused with a message, never half made.
class ExchangeRates {
public:
    ExchangeRates(jet::Database& exercise, Interaction& ui);

    std::vector<RateRow> list();
    // Adds a row; refused when the date already has one.
    std::optional<QString> add(const RateRow& row);
    // Replaces the row of `original` by `row` (its date may change); refused when the new
    // date is another row's, or when `original` is gone.
    std::optional<QString> update(const jet::DateTime& original, const RateRow& row);
    // False when the date had no row.
    bool remove(const jet::DateTime& date);
    // The date a new row proposes: the day after the last row, or `today` without rows.
    jet::DateTime proposedDate(const jet::DateTime& today);

private:
    jet::Database& m_db;
    RetryRule m_rule;
};

} // namespace zorv
