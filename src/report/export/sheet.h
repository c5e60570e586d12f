// A plain table of cells, the common input of the spreadsheet and word-processor writers:
// the report engine lays a report out into one Sheet and either writer turns it into a file.
#pragma once

#include <QString>

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

namespace zorv::report {

// One cell: empty, text or a number. Numbers stay numbers so a spreadsheet can add them.
struct SheetCell {
    std::variant<std::monostate, QString, double> value;
    bool bold = false;
};

// The rows of a report as they were laid out. `columnWidthsPoints` may be shorter than the
// widest row (missing widths take the writer's default) or empty.
struct Sheet {
    QString name;
    std::vector<std::vector<SheetCell>> rows;
    std::vector<double> columnWidthsPoints;
};

// Decimals (0 to 4) needed to show `value` exactly to four places.
inline int decimalsNeeded(double value) {
    if (!std::isfinite(value)) return 0;
    const double scaled = std::round(std::fabs(value) * 10000.0);
    int decimals = 4;
    // Drop a decimal while the last one kept is a zero: 10^(5 - d) divides the scaled value.
    while (decimals > 0 && std::fmod(scaled, std::pow(10.0, 5 - decimals)) == 0)
        --decimals;
    return decimals;
}

// Widens `decimals` (one entry per column) to cover the numbers of `row`, so a writer
// that sees the rows one at a time reaches what columnDecimals gives for the whole sheet.
inline void widenColumnDecimals(std::vector<int>& decimals, const std::vector<SheetCell>& row) {
    if (row.size() > decimals.size()) decimals.resize(row.size(), 0);
    for (std::size_t c = 0; c < row.size(); ++c)
        if (const auto* number = std::get_if<double>(&row[c].value))
            decimals[c] = std::max(decimals[c], decimalsNeeded(*number));
}

// The numbers of a column share one form: as many decimals as its most precise value
// needs (a column of whole numbers has none). One entry per column of the widest row.
inline std::vector<int> columnDecimals(const Sheet& sheet) {
    std::vector<int> decimals;
    for (const auto& row : sheet.rows)
        widenColumnDecimals(decimals, row);
    return decimals;
}

} // namespace zorv::report
