// The spreadsheet export: an Excel 97 (BIFF8) workbook inside an OLE2 compound file,
// written from rows that arrive one at a time, so a report of a million rows never sits
// in memory whole.
#pragma once

#include "report/export/sheet.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace zorv::report {

// Rows a BIFF8 worksheet can hold; past it the rows continue on further worksheets
// named "<name> (2)", "<name> (3)" ...
inline constexpr int kBiff8MaxRowsPerSheet = 65536;
inline constexpr int kBiff8MaxColumns = 256;

// What the workbook must state before its first cell, gathered from the rows in a first
// pass: how many rows (so how many worksheets), the widest row of each worksheet, the
// decimals of each column's numbers and how many texts the string table may receive.
class Biff8Plan {
public:
    void addRow(const std::vector<SheetCell>& row);

    std::int64_t rowCount() const { return m_rows; }
    // At least one: an empty report is one empty worksheet.
    int sheetCount() const { return std::max<int>(1, int(m_sheetWidths.size())); }
    // Cells in the widest row of worksheet `sheet`, or of them all.
    int widestRow(int sheet) const;
    int widestRow() const;
    const std::vector<int>& columnDecimals() const { return m_decimals; }
    std::uint32_t textCount() const { return m_texts; }

private:
    std::int64_t m_rows = 0;
    std::vector<int> m_sheetWidths;
    std::vector<int> m_decimals;
    std::uint32_t m_texts = 0;
};

// Writes a workbook from the rows a plan saw, given again in the same order: the cells
// go to temporary files as they come and are copied into the compound file at the end.
// Text cells become shared strings, numbers numeric cells, bold cells use a bold font.
class Biff8WorkbookWriter {
public:
    // `name` names the first worksheet; `columnWidthsPoints` may be short or empty
    // (missing widths take the reader's default).
    Biff8WorkbookWriter(const Biff8Plan& plan, QString name,
                        std::vector<double> columnWidthsPoints);
    ~Biff8WorkbookWriter();
    Biff8WorkbookWriter(const Biff8WorkbookWriter&) = delete;
    Biff8WorkbookWriter& operator=(const Biff8WorkbookWriter&) = delete;

    // Refuses a plan wider than BIFF8 holds and opens the temporary files. False with a
    // Spanish message in `error` (when given); nothing is written at `path` then.
    bool begin(const QString& path, QString* error);
    // Rows past the plan's count are left out (the worksheets are already listed).
    void addRow(const std::vector<SheetCell>& row);
    // Writes the file at `path`, replacing any file there. False with a Spanish message
    // in `error` (when given); a partial file is removed.
    bool finish(QString* error);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Writes `sheet` as a workbook at `path` through a plan and a writer, as above.
bool writeBiff8Workbook(const Sheet& sheet, const QString& path, QString* error);

} // namespace zorv::report
