// Charts and entries for the accounts tests, written straight into an exercise database so
// that a test can also hold what the windows never write (a missing flag, a parent that is
// gone, an untyped entry):
//   ChartBuilder{}.grouping("1", "Activo").postable("1101", "Caja", "1").insertInto(db);
//   EntryBuilder{}.number(3).detail("FC 0001").debit("5101", 100).credit("2101", 100)
//       .insertInto(db);
#pragma once

#include "jet/database.h"
#include "support/query_rows.h"

#include <optional>
#include <string>
#include <vector>

namespace zorv::test {

class ChartBuilder {
public:
    ChartBuilder& grouping(std::string code, std::string name, std::string parent = {});
    ChartBuilder& postable(std::string code, std::string name, std::string parent = {});
    // An account whose IMPUTABLE is Null.
    ChartBuilder& unflagged(std::string code, std::string name, std::string parent = {});
    void insertInto(jet::Database& db) const;

private:
    struct Row {
        std::string code, name, parent;
        std::optional<int> flag;
    };
    std::vector<Row> m_rows;
};

class EntryBuilder {
public:
    EntryBuilder& number(int number);
    EntryBuilder& detail(std::string detail);
    // The entry type; without it the entry is untyped (Null).
    EntryBuilder& type(std::string code);
    EntryBuilder& debit(std::string account, int amount);
    EntryBuilder& credit(std::string account, int amount);
    void insertInto(jet::Database& db) const;

private:
    struct Line {
        std::string account;
        int debit = 0, credit = 0;
    };
    int m_number = 1;
    std::string m_detail;
    std::optional<std::string> m_type;
    std::vector<Line> m_lines;
};

} // namespace zorv::test
