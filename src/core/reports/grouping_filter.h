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

// The same filter on the lines alone, for a query that reads nothing else of `Asientos`:
// the grouping entries are listed once instead of each line's header being looked up, which
// on a large book is several times faster than the join. (A line without a header, which
// the relation forbids, would count here where the join dropped it.)
inline std::string groupingFilterOnLines(bool groupingEntries, const std::string& lines = "ai") {
    return " and " + lines + ".Asiento " + (groupingEntries ? "in" : "not in") +
           " (select Asiento from Asientos where agrupado = 'S') ";
}

} // namespace zorv
