// Reading the golden folders of the report tests.
#include "report_golden.h"

#include "accounts_fixtures.h"
#include "support/sql_script.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace zorv::test {

namespace {

std::filesystem::path folderOf(const std::string& report) {
    return std::filesystem::path(ZORV_SOURCE_DIR) / "tests" / "data" / report;
}

std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("missing golden file " + file.string());
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') out.push_back(line);
    return out;
}

GoldenCase readCase(const std::filesystem::path& dir) {
    GoldenCase c;
    c.name = dir.filename().string();
    for (const std::string& line : linesOf(dir / "request.txt")) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) c.request[line.substr(0, eq)] = line.substr(eq + 1);
    }
    const std::string prefix = "columns: ";
    for (const std::string& line : linesOf(dir / "expected.txt")) {
        if (line.rfind(prefix, 0) == 0)
            c.columns = line.substr(prefix.size());
        else
            c.rows.push_back(line);
    }
    return c;
}

} // namespace

std::string GoldenCase::get(const std::string& key, const std::string& fallback) const {
    const auto it = request.find(key);
    return it == request.end() ? fallback : it->second;
}

std::vector<GoldenCase> goldenCases(const std::string& report) {
    std::vector<GoldenCase> out;
    for (const auto& entry : std::filesystem::directory_iterator(folderOf(report)))
        if (entry.is_directory()) out.push_back(readCase(entry.path()));
    std::sort(out.begin(), out.end(),
              [](const GoldenCase& a, const GoldenCase& b) { return a.name < b.name; });
    if (out.empty()) throw std::runtime_error("no golden cases for " + report);
    return out;
}

void seedGolden(jet::Database& db, const std::string& report) {
    for (const ScriptEntry& s : readScript((folderOf(report) / "seed.sql").string()))
        db.execute(s.sql);
}

std::vector<std::string> workTableRows(jet::Database& scratch, const GoldenCase& c,
                                       const std::string& table) {
    std::string list = c.columns;
    std::replace(list.begin(), list.end(), '|', ',');
    return rows(scratch, "SELECT " + list + " FROM " + table);
}

std::string goldenName(const GoldenCase& c) {
    std::string name = c.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

void PrintTo(const GoldenCase& c, std::ostream* out) {
    *out << c.name;
}

} // namespace zorv::test
