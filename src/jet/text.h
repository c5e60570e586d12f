// Text rules of Jet's general sort order, on UTF-8: comparisons ignore case;
// ordering puts accented letters beside their base letter ("Álvarez" before "Bravo").
#pragma once

#include <string>
#include <string_view>

namespace jet {

// Lower-cases the Latin letters (ASCII, Latin-1, Latin Extended-A); other text as is.
std::string foldCase(std::string_view utf8);
std::string toUpper(std::string_view utf8);
std::string toLower(std::string_view utf8);

bool equalsIgnoreCase(std::string_view a, std::string_view b);

// Sort order: first by letters without case or accent, then by the accented form
// (without case). Returns <0, 0 or >0; 0 exactly when equalsIgnoreCase.
int compareText(std::string_view a, std::string_view b);

// Number of characters (code points) of valid UTF-8; invalid bytes count one each.
std::size_t charLength(std::string_view utf8);

} // namespace jet
