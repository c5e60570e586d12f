// Runs the statement/expected-result files of tests/data/jet/*.test, each on a fresh
// database file. A block is a directive line, the statement, and for `query` the
// expected rows after "----" (header first, tab-separated, as zorv-cli prints them);
// blocks end at a blank line:
//   statement ok | statement error <jet number> | count <rows affected> | query
#include "jet/database.h"
#include "jet/error.h"
#include "support/sql_script.h"
#include "support/temp_dir.h"

#include <charconv>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace jet;

std::string show(const Value& v) {
    if (v.isNull()) return "NULL";
    switch (v.type()) {
    case Type::Currency: return v.rawCurrency().toString();
    case Type::Date: return v.rawDate().toDisplay();
    case Type::Single:
    case Type::Double: {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v.rawDouble());
        return std::string(buf, r.ptr);
    }
    case Type::Text:
    case Type::Memo: return v.rawText();
    default: return std::to_string(v.toInt());
    }
}

std::string runQuery(Database& db, const std::string& sql) {
    Cursor c = db.query(sql);
    std::string out;
    for (std::size_t i = 0; i < c.columns().size(); ++i) out += (i ? "\t" : "") + c.columns()[i].name;
    out += "\n";
    while (c.next()) {
        for (std::size_t i = 0; i < c.columns().size(); ++i) out += (i ? "\t" : "") + show(c.value(int(i)));
        out += "\n";
    }
    return out;
}

struct Block {
    std::string directive, sql, expected;
    int line = 0;
};

std::vector<Block> readBlocks(const std::string& path) {
    std::istringstream in(zorv::test::readFile(path));
    std::vector<Block> blocks;
    std::string line;
    int n = 0;
    enum { Idle, Sql, Rows } state = Idle;
    while (std::getline(in, line)) {
        ++n;
        if (state == Idle) {
            if (line.empty() || line.rfind("--", 0) == 0) continue;
            blocks.push_back({line, "", "", n});
            state = Sql;
        } else if (line.empty()) {
            state = Idle;
        } else if (state == Sql && line == "----") {
            state = Rows;
        } else {
            (state == Sql ? blocks.back().sql : blocks.back().expected) += line + "\n";
        }
    }
    return blocks;
}

class SqlLogic : public testing::TestWithParam<std::string> {};

TEST_P(SqlLogic, Runs) {
    zorv::test::TempDir dir;
    std::string path = std::string(ZORV_SOURCE_DIR) + "/tests/data/jet/" + GetParam() + ".test";
    auto db = Database::open(dir.file("t.mdb"), {.password = "x", .create = true});
    db->execute("CREATE TABLE Dummy (Id LONG)");
    db->execute("INSERT INTO Dummy (Id) VALUES (1)");
    for (const Block& b : readBlocks(path)) {
        SCOPED_TRACE(GetParam() + ".test:" + std::to_string(b.line) + ": " + b.sql);
        std::string sql = b.sql;
        for (std::size_t p; (p = sql.find("{DIR}")) != std::string::npos;) sql.replace(p, 5, dir.path().string());
        try {
            if (b.directive == "query") {
                EXPECT_EQ(runQuery(*db, sql), b.expected);
            } else if (b.directive == "statement ok") {
                db->execute(sql);
            } else if (b.directive.rfind("count ", 0) == 0) {
                EXPECT_EQ(db->execute(sql), std::stoll(b.directive.substr(6)));
            } else if (b.directive.rfind("statement error ", 0) == 0) {
                int expected = std::stoi(b.directive.substr(16));
                try {
                    Database::returnsRows(sql) ? (void)runQuery(*db, sql) : (void)db->execute(sql);
                    ADD_FAILURE() << "expected error " << expected;
                } catch (const Error& e) {
                    EXPECT_EQ(e.number(), expected) << e.what();
                }
            } else {
                ADD_FAILURE() << "unknown directive " << b.directive;
            }
        } catch (const Error& e) {
            ADD_FAILURE() << "Error " << e.number() << ": " << e.what();
        }
    }
}

std::vector<std::string> testFiles() {
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(std::string(ZORV_SOURCE_DIR) + "/tests/data/jet"))
        if (f.path().extension() == ".test") names.push_back(f.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Files, SqlLogic, testing::ValuesIn(testFiles()),
                         [](const auto& info) { return info.param; });

} // namespace
