// The Argentine forms of amounts and dates, whatever the desktop's locale says:
// "1.521,28" and "dd/mm/yyyy". Parsers are strict: what a user types is either read
// exactly or refused.
#pragma once

#include "jet/value.h"

#include <QString>

#include <optional>

namespace zorv {

// "1.521,28": point for thousands, comma for decimals, `decimals` places, half to even.
QString formatAmount(jet::Currency amount, int decimals = 2);
// Reads an amount typed by a user, exactly: "1521,28", "1.521,28" (thousands points in
// groups of three), "-5", ",5", and "1521.28" (a single point followed by one or two
// digits is the decimal sign, as the grid's "." key types it). Refuses anything else:
// "1e3", "12a", "1,2,3", "1.23,4", "", and more than `maxDecimals` decimals.
std::optional<jet::Currency> parseAmount(const QString& text, int maxDecimals = 4);
// Rounds to `decimals` places, half to even (typed amounts keep two). Throws
// jet::Error(6) when the rounded amount no longer fits the currency type.
jet::Currency roundAmount(jet::Currency amount, int decimals = 2);
// The general form behind formatAmount, with the given decimal sign and thousands
// separator: what an amount looks like under other regional settings (the start-up
// regional check compares it with "1.521,28").
QString formatNumber(jet::Currency amount, int decimals, const QString& decimalSign,
                     const QString& thousandsSeparator);

// An entry number as every window, report and message shows it: seven digits, "0000042".
// A number beyond seven digits (outside the range of entries) keeps all its digits.
QString entryNumberText(qint64 number);

// "dd/mm/yyyy".
QString formatDate(const jet::DateTime& date);
// Reads "dd/mm/yyyy" (also "d/m/yyyy"); refuses impossible dates ("31/02/2024"),
// two-digit years and anything else.
std::optional<jet::DateTime> parseDate(const QString& text);
// The last day of the month of `date`.
jet::DateTime lastDayOfMonth(const jet::DateTime& date);
// "Enero" ... "Diciembre" for 1..12; empty otherwise.
QString monthName(int month);

} // namespace zorv
