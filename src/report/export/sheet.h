// A plain table of cells, the common input of the spreadsheet and word-processor writers:
// the report engine lays a report out into one Sheet and either writer turns it into a file.
#pragma once

#include <QString>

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

} // namespace zorv::report
