// Small rules the windows share about what a field holds: numbers read the way the
// program has always read them, the days of a month, the cells of a month's calendar,
// files named in a field, and the one confirmation question. No widgets here, so the
// command line and the tests use the same rules.
#pragma once

#include "core/common/interaction.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

namespace zorv {

// The numeric value at the start of `text`, as the classic Val() reads it: leading
// blanks are skipped, then an optional sign, digits and one "." decimal point; reading
// stops at the first other character. "" and "abc" give 0; "12ab" gives 12; " 0007" 7.
double numericValue(const QString& text);

// `text`'s numeric value written with at least `digits` digits, zero-padded, without
// decimals (the "00000000" pattern): "" -> "00000000", "12" -> "00000012". A negative
// value keeps its sign in front ("-0000012").
QString zeroPadded(const QString& text, int digits);

// The number of the last day of `month` in `year`: tries day 1, 2, 3 ... until the date
// is no longer valid. An impossible month or year gives 0.
int lastDayOfMonth(int month, int year);

// The 42 cells of a month drawn as 6 rows of 7 days starting on Sunday: the day number
// in each cell, 0 for the blank cells before the first and after the last day.
std::array<int, 42> calendarCells(int year, int month);

// Years the calendar can show: below 1900 becomes 1900, above 9998 becomes 9998.
inline constexpr int kFirstCalendarYear = 1900;
inline constexpr int kLastCalendarYear = 9998;
int clampCalendarYear(int year);

// The date a date field's text "dd/mm/yyyy" holds; blanks inside a part are ignored
// ("1 /3 /2024" is 01/03/2024). Nothing for a blank field, an impossible date
// ("31/02/2024") or a two-digit year.
std::optional<QDate> parseFieldDate(const QString& text);

// `text` when it is not empty, otherwise `fallback`.
QString valueOrDefault(const QString& text, const QString& fallback);

// True when `path`, trimmed, is not blank and names an existing file (not a folder).
// Never fails: any error gives false.
bool fileExists(const QString& path);

// The confirmation question: restores the normal pointer, closes the wait window and asks
// `message` with Yes and No and the question icon, titled "Confirmacion". True on Yes.
bool confirm(Interaction& ui, const QString& message);

} // namespace zorv
