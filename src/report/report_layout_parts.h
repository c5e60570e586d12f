// The layout's private parts, shared by its two source files.
#pragma once

#include "report/report_layout.h"

#include <cstdint>

namespace zorv::report {

// What an item needs at print time, found once: its column, its total, its fixed text.
struct ReportLayout::Resolved {
    int column = -1;
    int total = -1;
    QString text;
    bool skip = false;
    // Page numbers: "{page:Formula}" counts pages from the formula's number on (a book
    // printed in parts goes on with its folios); the token and the number added.
    QString pageToken;
    int pageOffset = 0;
};

// A running total of one field (or a record count) over one scope.
struct ReportLayout::Accumulator {
    int column = -1;
    SumScope scope = SumScope::Report;
    int level = 0;
    bool count = false;
    std::int64_t units = 0;        // ten-thousandths, or records for counts
    std::int64_t carriedUnits = 0; // the value at the end of the previous page
};

} // namespace zorv::report
