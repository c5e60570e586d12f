// The mark that tells our database files from any other SQLite file.
#pragma once

namespace jet {

// The application_id of every database we create ("Zorv"); a file without it is not ours.
inline constexpr int kApplicationId = 0x5A6F7276;

} // namespace jet
