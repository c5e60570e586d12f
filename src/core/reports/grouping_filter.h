// The grouping filter every report adds to its entry query: with the "Asientos Agrupados"
// box checked only grouping entries are read, unchecked only the others.
#pragma once

#include <string>

namespace zorv {

// The clause for the alias the query gives `Asientos` (" and a.agrupado= 'S' " ...), or,
// with an empty alias, the bare condition without the leading "and".
inline std::string groupingFilter(bool groupingEntries, const std::string& alias = "a") {
    if (alias.empty())
        return groupingEntries ? " agrupado= 'S' " : " (agrupado <> 'S' or isnull(agrupado)) ";
    const std::string column = alias + ".agrupado";
    return groupingEntries ? " and " + column + "= 'S' "
                           : " and (" + column + " <> 'S' or isnull(" + column + ")) ";
}

} // namespace zorv
