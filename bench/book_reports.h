// The reports measured on the loaded book, each written once in Jet SQL for the layer and
// once in hand-written SQLite SQL for the raw C API, reading every value of every row.
#pragma once

#include "bench_support.h"
#include "book_source.h"

#include <string>
#include <vector>

namespace jet {
class Database;
}

namespace bench {

struct ReportCase {
    std::string work;
    Side layer;
    Side raw;
};

// The cases over `db` (already loaded with `book`); the raw side uses the same connection.
std::vector<ReportCase> reportCases(jet::Database& db, const Book& book);

// The Jet statements of the cases with the SQLite text the layer makes of each.
std::vector<std::pair<std::string, std::string>> translatedStatements(jet::Database& db);

} // namespace bench
