// Defaults of the SQL layer that front ends fall back on when nothing else is given.
#pragma once

namespace jet {

// The password of the exercise databases. The value in force is a per-user setting (added
// with the settings store later); this is that setting's default, kept in this one place.
inline constexpr const char* kDefaultDatabasePassword = "MERIDIANA7351";

} // namespace jet
