// The rows of a query as texts, for comparing what a database holds with what a test expects.
#pragma once

#include <string>
#include <vector>

namespace jet {
class Database;
}

namespace zorv::test {

// Each row of `sql` as its columns' texts joined by "|" ("NULL" for Null).
std::vector<std::string> rows(jet::Database& db, const std::string& sql);

} // namespace zorv::test
