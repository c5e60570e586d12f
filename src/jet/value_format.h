// Format(): named formats and user patterns for dates and numbers, written in the
// regional form the system runs under (decimal comma, thousands point, dd/mm/yyyy).
#pragma once

#include "jet/value.h"

#include <string>
#include <string_view>

namespace jet {

// Formats a non-Null value.
// 1. Named formats (any case): "General Number", "Currency" ("$ 1.234,50"), "Fixed"
//    ("1234,50"), "Standard" ("1.234,50"), "Percent" ("12,50%"), "General Date",
//    "Short Date", "Medium Date" ("15-mar-24"), "Long Date" ("viernes, 15 de marzo de
//    2024"), "Short Time", "Medium Time" ("14:05"), "Long Time" ("14:05:09"),
//    "Yes/No" ("Sí"/"No"), "True/False" ("Verdadero"/"Falso"), "On/Off".
// 2. Date patterns: d dd ddd dddd, m mm mmm mmmm (minutes right after h), yy yyyy, y
//    (day of year), h hh, n nn, s ss, q, w, ww; "/" and ":" as themselves.
// 3. Number patterns: 0 and # digits, "." decimal sign (written ","), "," between digits
//    for thousands (written "."), "," right before the point divides by 1000, "%",
//    up to three sections positive;negative;zero. Rounding is half away from zero on
//    the decimal value, and a negative that rounds to zero keeps its sign ("-0,00").
// 4. "quoted" text and \x are literals. An empty pattern is CStr. A text that is not a
//    number (nor a date, for a date pattern) comes back unchanged.
std::string formatValue(const Value& v, std::string_view pattern);

} // namespace jet
