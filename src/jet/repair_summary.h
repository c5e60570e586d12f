// Private to the SQL layer's repair: what a repair found and did, told to the user.
#pragma once

#include "jet/repair.h"
#include "jet/repair_salvage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jet {

// "3, 7 a 12, 40": every number, runs of consecutive ones as ranges.
std::string numberRanges(const std::vector<std::int64_t>& numbers);

// The Spanish summary of `report` (and of the salvage, when the file was damaged).
std::string summarizeRepair(const RepairReport& report,
                            const std::optional<SalvageResult>& salvage);

} // namespace jet
