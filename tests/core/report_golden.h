// Golden folders of the report tests: tests/data/<folder>/seed.sql is the exercise the
// cases start from (the books share tests/data/books); under tests/data/<report>, each
// sub-folder is a case with request.txt ("name=value" lines, what
// the window's fields say) and expected.txt (a "columns: A|B|C" line naming the work
// table's columns, then its rows in the order written, "|"-joined, NULL for Null,
// amounts as CStr writes them: "1300", "-10,125").
#pragma once

#include "jet/database.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace zorv::test {

struct GoldenCase {
    std::string name;
    std::map<std::string, std::string> request;
    std::string columns; // "Cuenta|Debe"
    std::vector<std::string> rows;

    // The request's value of `key`, or `fallback`.
    std::string get(const std::string& key, const std::string& fallback = {}) const;
    bool flag(const std::string& key) const { return get(key) == "1"; }
};

// Every case of `report`, by folder name.
std::vector<GoldenCase> goldenCases(const std::string& report);
// Runs tests/data/<folder>/seed.sql on `db`.
void seedGolden(jet::Database& db, const std::string& folder);
// The rows of `table` in the order written, with the case's columns.
std::vector<std::string> workTableRows(jet::Database& scratch, const GoldenCase& c,
                                       const std::string& table = "Informe");
// gtest's name of a case, and how it prints one.
std::string goldenName(const GoldenCase& c);
void PrintTo(const GoldenCase& c, std::ostream* out);

} // namespace zorv::test
