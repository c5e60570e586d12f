// Calendar arithmetic behind DateTime and the date functions: civil dates to Jet day
// numbers and back, the supported range, and reading dates written as text.
#pragma once

#include "jet/value.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace jet {

// Jet's dates run from 1/1/100 to 31/12/9999.
constexpr std::int64_t kMinDay = -657434;
constexpr std::int64_t kMaxDay = 2958465;
constexpr std::int32_t kSecondsPerDay = 86400;

// Jet day number (0 = 30/12/1899) of a proleptic Gregorian date; no range check.
std::int64_t dayNumber(int y, int m, int d);
void civilDate(std::int64_t day, int& y, int& m, int& d);
int daysInMonth(int y, int m);
// 1 = Sunday .. 7 = Saturday.
int weekdayOf(std::int64_t day);
// 1 for 1 January.
int dayOfYear(std::int64_t day);
// Week of the year counted from the one holding 1 January, weeks starting on Sunday.
int weekOfYear(std::int64_t day);

// A DateTime from a day number and seconds in the day (0 .. 86399); empty when the
// day falls outside Jet's range.
std::optional<DateTime> dateFromDays(std::int64_t day, std::int32_t seconds = 0);

// Reads a date typed as text: "dd/mm/yyyy" (one-digit day and month and two-digit
// years allowed; 00-29 are 2000-2029, 30-99 are 1930-1999), "yyyy-mm-dd", each
// optionally followed by "hh:mm" or "hh:mm:ss", the storage form, or a time alone
// (on day 0). Dates that do not exist (31/02) are refused.
std::optional<DateTime> parseDateText(std::string_view text);

} // namespace jet
