// Fonts, number formats and cell styles (XF records) of the workbook writer. Numbers of a
// column share one format: as many decimals (up to four) as its most precise value needs,
// with thousands grouping; a column of whole numbers stays "General".
#pragma once

#include "report/export/biff8_records.h"
#include "report/export/sheet.h"

#include <cstdint>
#include <vector>

namespace zorv::report::biff8 {

// The default cell style every reader knows (the first style after the 15 built-in ones).
inline constexpr std::uint16_t kDefaultCellXf = 15;

class CellStyles {
public:
    // `columnDecimals`: one entry per column, as widenColumnDecimals gathers them.
    explicit CellStyles(std::vector<int> columnDecimals);

    std::uint16_t textXf(bool bold) const;
    std::uint16_t numberXf(int column, bool bold) const;
    // FONT, FORMAT, XF and STYLE records of the workbook globals.
    void writeGlobals(RecordStream& book) const;

private:
    std::vector<int> m_columnDecimals;
};

} // namespace zorv::report::biff8
