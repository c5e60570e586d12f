// Raw statements, hand-written date forms, checksums and timing for the benchmarks.
#include "bench_support.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace bench {

void fail(const std::string& message) {
    std::fprintf(stderr, "jet_bench: %s\n", message.c_str());
    std::exit(1);
}

RawStatement::RawStatement(sqlite3* db, const std::string& sql)
    : m_db(db) {
    if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK)
        fail("prepare: " + std::string(sqlite3_errmsg(db)) + " in " + sql);
}

RawStatement::~RawStatement() {
    sqlite3_finalize(m_stmt);
}

void RawStatement::bindInt(int index, std::int64_t v) {
    sqlite3_bind_int64(m_stmt, index, v);
}

void RawStatement::bindText(int index, std::string_view text) {
    sqlite3_bind_text(m_stmt, index, text.data(), int(text.size()), SQLITE_STATIC);
}

bool RawStatement::step() {
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) fail("step: " + std::string(sqlite3_errmsg(m_db)));
    return false;
}

void RawStatement::reset() {
    sqlite3_reset(m_stmt);
}

void rawExec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "?";
        sqlite3_free(message);
        fail(std::string("exec: ") + text + " in " + sql);
    }
}

// Howard Hinnant's civil calendar algorithms, shifted so that day 0 is 30/12/1899.
constexpr std::int32_t kUnixToJet = 25569; // days from 30/12/1899 to 01/01/1970

std::int32_t daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = unsigned((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1);
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int(doe) - 719468 + kUnixToJet;
}

void civilFromDays(std::int32_t days, int& y, int& m, int& d) {
    const int z = days - kUnixToJet + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe) + era * 400 + (m <= 2);
}

namespace {

void putDigits(char* out, int value, int width) {
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = char('0' + value % 10);
}

int readDigits(const char* text, int width) {
    int v = 0;
    for (int i = 0; i < width; ++i)
        v = v * 10 + (text[i] - '0');
    return v;
}

} // namespace

void formatStorageDate(std::int32_t days, char* out) {
    int y, m, d;
    civilFromDays(days, y, m, d);
    putDigits(out, y, 4);
    out[4] = '-';
    putDigits(out + 5, m, 2);
    out[7] = '-';
    putDigits(out + 8, d, 2);
    std::copy_n(" 00:00:00", 10, out + 10); // with the terminating NUL
}

std::int64_t parseStorageSeconds(const char* text) {
    std::int64_t days =
        daysFromCivil(readDigits(text, 4), readDigits(text + 5, 2), readDigits(text + 8, 2));
    std::int64_t seconds = 0;
    if (text[10] == ' ')
        seconds = readDigits(text + 11, 2) * 3600 + readDigits(text + 14, 2) * 60 +
                  readDigits(text + 17, 2);
    return days * 86400 + seconds;
}

void Checksum::addText(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text)
        h = (h ^ c) * 0x100000001b3ull;
    mix(h);
}

void Checksum::addValue(const jet::Value& v) {
    using jet::Type;
    if (v.isNull()) return addNull();
    switch (v.type()) {
    case Type::Currency:
        return addMoney(v.rawCurrency().units);
    case Type::Single:
    case Type::Double:
        return addMoney(std::llround(v.rawDouble() * 10000));
    case Type::Date: {
        const jet::DateTime d = v.rawDate();
        return addSeconds(std::int64_t(d.days) * 86400 + d.seconds);
    }
    case Type::Text:
    case Type::Memo:
        return addText(v.rawText());
    default:
        return addInt(v.rawInt());
    }
}

void addRawRow(Checksum& sum, sqlite3_stmt* stmt, const RawRowShape& shape) {
    const int n = sqlite3_column_count(stmt);
    for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_NULL:
            sum.addNull();
            break;
        case SQLITE_INTEGER: {
            std::int64_t v = sqlite3_column_int64(stmt, i);
            if (shape.money[i])
                sum.addMoney(v);
            else
                sum.addInt(v);
            break;
        }
        case SQLITE_FLOAT:
            sum.addMoney(std::llround(sqlite3_column_double(stmt, i) * 10000));
            break;
        default: {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            if (shape.date[i])
                sum.addSeconds(parseStorageSeconds(text));
            else
                sum.addText({text, std::size_t(sqlite3_column_bytes(stmt, i))});
        }
        }
    }
}

namespace {

double timeRun(const Side& side, std::uint64_t& result) {
    if (side.setup) side.setup();
    auto start = std::chrono::steady_clock::now();
    result = side.run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

Measurement compare(const std::string& work, const Side& layer, const Side& raw, int runs) {
    Measurement m{work};
    std::uint64_t a = 0, b = 0;
    timeRun(layer, a);
    timeRun(raw, b);
    m.sameResult = a == b;
    std::vector<double> tl, tr;
    for (int i = 0; i < runs; ++i) {
        tl.push_back(timeRun(layer, a));
        tr.push_back(timeRun(raw, b));
        m.sameResult = m.sameResult && a == b;
    }
    m.layer = median(tl);
    m.raw = median(tr);
    std::fprintf(stderr, "  %-48s layer %.3f s  raw %.3f s%s\n", work.c_str(), m.layer, m.raw,
                 m.sameResult ? "" : "  RESULTS DIFFER");
    return m;
}

void printTable(const std::vector<Measurement>& rows) {
    std::printf("| work | layer s | raw s | ratio |\n|---|---|---|---|\n");
    for (const Measurement& m : rows)
        std::printf("| %s | %.3f | %.3f | %.2f%s |\n", m.work.c_str(), m.layer, m.raw,
                    m.raw > 0 ? m.layer / m.raw : 0.0, m.sameResult ? "" : " (results differ)");
}

namespace {

[[noreturn]] void usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--lines N] [--work DIR] [--runs R] [--generator PATH]\n"
                 "       [--skip-load] [--only TEXT] [--show-sql]\n",
                 program);
    std::exit(2);
}

} // namespace

Options parseOptions(int argc, char** argv, const char* program, const std::string& generator) {
    Options o;
    o.generator = generator;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) usage(program);
            return argv[++i];
        };
        if (arg == "--lines")
            o.lines = std::atol(next().c_str());
        else if (arg == "--work")
            o.work = next();
        else if (arg == "--runs")
            o.runs = std::atoi(next().c_str());
        else if (arg == "--generator")
            o.generator = next();
        else if (arg == "--only")
            o.only = next();
        else if (arg == "--skip-load")
            o.skipLoad = true;
        else if (arg == "--show-sql")
            o.showSql = true;
        else
            usage(program);
    }
    if (o.lines < 2 || o.runs < 1) usage(program);
    return o;
}

} // namespace bench
