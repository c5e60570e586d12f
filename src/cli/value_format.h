// Text forms of query results for zorv-cli: one value per cell, tab-separated rows, in a
// form that reads back unambiguously (escaped text, exact currency, round-trip doubles).
#pragma once

#include "core/common/values.h"

#include <string>
#include <string_view>

namespace zorv::cli {

// Backslash, tab, newline and carriage return as \\ \t \n \r; everything else as is.
std::string escapeText(std::string_view text);

// One cell: NULL; text escaped; integers; currency with four decimals ("-0.0100");
// doubles in their shortest round-trip form ("0.1", "3", "1e+20"); dates dd/mm/yyyy
// [hh:mm:ss]; Yes/No as -1 or 0; binary as lower-case hex.
std::string formatValue(const jet::Value& value);

} // namespace zorv::cli
