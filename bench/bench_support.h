// Shared parts of the benchmark programs: a thin owner of raw SQLite statements, the
// storage forms of dates read and written by hand, result checksums and the timing rule
// (one warm-up, then the median of several runs, the two sides alternating).
#pragma once

#include "jet/value.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bench {

// A prepared SQLite statement, finalized on destruction. Errors end the program: a
// benchmark has nothing sensible to do after one.
class RawStatement {
public:
    RawStatement(sqlite3* db, const std::string& sql);
    ~RawStatement();
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    sqlite3_stmt* get() const { return m_stmt; }
    void bindInt(int index, std::int64_t v);
    // Not copied: the caller keeps the text alive until the statement is reset.
    void bindText(int index, std::string_view text);
    bool step(); // true on a row
    void reset();

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

void rawExec(sqlite3* db, const char* sql);
[[noreturn]] void fail(const std::string& message);

// Dates as Jet's day numbers (0 = 30/12/1899) and the storage text "YYYY-MM-DD HH:MM:SS".
std::int32_t daysFromCivil(int y, int m, int d);
void civilFromDays(std::int32_t days, int& y, int& m, int& d);
// Writes the 19 characters of midnight of `days` into `out` (20 bytes, NUL included).
void formatStorageDate(std::int32_t days, char* out);
// Seconds since day 0 of a storage text; reads "YYYY-MM-DD" with an optional time.
std::int64_t parseStorageSeconds(const char* text);

// An order-sensitive checksum of result cells, the same whichever side read them.
class Checksum {
public:
    void addInt(std::int64_t v) { mix(std::uint64_t(v)); }
    void addMoney(std::int64_t units) { mix(std::uint64_t(units) ^ 0x5bd1e995u); }
    void addText(std::string_view text);
    void addNull() { mix(0x9e3779b97f4a7c15ull); }
    void addSeconds(std::int64_t s) { mix(std::uint64_t(s) * 31u); }
    // A value read through the layer, folded as the raw side folds the same cell.
    void addValue(const jet::Value& v);
    std::uint64_t value() const { return m_h; }

private:
    void mix(std::uint64_t x) { m_h = (m_h ^ x) * 0x100000001b3ull + 0x9e37u; }
    std::uint64_t m_h = 0xcbf29ce484222325ull;
};

// Folds column `i` of the current row of a raw statement by its storage class: integers
// as `moneyColumns` says (money or plain), text, NULL, and dates by `dateColumns`.
struct RawRowShape {
    std::vector<bool> money;
    std::vector<bool> date;
};
void addRawRow(Checksum& sum, sqlite3_stmt* stmt, const RawRowShape& shape);

// One side of a comparison: `setup` runs untimed before each run; `run` returns the
// checksum of what it read or wrote.
struct Side {
    std::function<void()> setup;
    std::function<std::uint64_t()> run;
};

struct Measurement {
    std::string work;
    double layer = 0;
    double raw = 0;
    bool sameResult = true;
};

// Warms each side once, then times `runs` runs of each, alternating, and keeps medians.
Measurement compare(const std::string& work, const Side& layer, const Side& raw, int runs);

void printTable(const std::vector<Measurement>& rows);

// The command line every benchmark program reads.
struct Options {
    long lines = 1000000;
    std::string work = "/tmp/zorv-bench";
    std::string generator; // gen_book.py; the caller gives the default
    int runs = 5;
    bool skipLoad = false; // reuse the databases a previous run loaded
    bool showSql = false;
    std::string only; // run only the cases whose name contains this
    bool selected(const std::string& work) const {
        return only.empty() || work.find(only) != std::string::npos;
    }
};
// Reads the options; prints the usage and exits on a bad one.
Options parseOptions(int argc, char** argv, const char* program, const std::string& generator);

} // namespace bench
