// Producing and reading the generator's plain SQLite book with the raw C API.
#include "book_source.h"

#include "bench_support.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace bench {
namespace {

std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::int32_t dayOf(const unsigned char* text) {
    // "YYYY-MM-DD" as the generator writes it.
    auto s = reinterpret_cast<const char*>(text);
    return daysFromCivil(std::atoi(s), std::atoi(s + 5), std::atoi(s + 8));
}

std::string columnText(sqlite3_stmt* stmt, int i) {
    auto p = sqlite3_column_text(stmt, i);
    return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(stmt, i)) : "";
}

void readAccounts(sqlite3* db, Book& book, std::map<std::string, std::int32_t>& index) {
    RawStatement q(db,
                   "SELECT Numero, Nombre, IMPUTABLE, Sumariza FROM PlanCuentas ORDER BY Numero");
    while (q.step()) {
        index[columnText(q.get(), 0)] = std::int32_t(book.accounts.size());
        book.accounts.push_back({columnText(q.get(), 0), columnText(q.get(), 1),
                                 sqlite3_column_int(q.get(), 2), columnText(q.get(), 3)});
    }
}

void readEntries(sqlite3* db, Book& book) {
    RawStatement q(db, "SELECT Asiento, Fecha, TComp, Detalle FROM Asientos ORDER BY Asiento");
    while (q.step())
        book.entries.push_back({sqlite3_column_int64(q.get(), 0),
                                dayOf(sqlite3_column_text(q.get(), 1)), columnText(q.get(), 2),
                                columnText(q.get(), 3)});
}

void readItems(sqlite3* db, Book& book, const std::map<std::string, std::int32_t>& index) {
    RawStatement q(db,
                   "SELECT Asiento, Fecha, Cuenta, Debe, Haber FROM Asientos_Items ORDER BY ID");
    while (q.step()) {
        auto account = index.find(columnText(q.get(), 2));
        if (account == index.end()) fail("a line names an account missing from PlanCuentas");
        book.items.push_back({sqlite3_column_int64(q.get(), 0),
                              dayOf(sqlite3_column_text(q.get(), 1)), account->second,
                              sqlite3_column_int64(q.get(), 3), sqlite3_column_int64(q.get(), 4)});
    }
}

// The value of "busy_account" in the generator's meta.json (a flat JSON object).
std::string busyAccountOf(const std::string& metaPath) {
    std::ifstream in(metaPath);
    std::stringstream text;
    text << in.rdbuf();
    const std::string json = text.str();
    const std::string key = "\"busy_account\":";
    auto at = json.find(key);
    if (at == std::string::npos) fail("no busy_account in " + metaPath);
    auto open = json.find('"', at + key.size());
    auto close = json.find('"', open + 1);
    return json.substr(open + 1, close - open - 1);
}

} // namespace

std::string ensureBookFile(const std::string& generator, const std::string& dir, long lines) {
    const std::string base = dir + "/book_" + std::to_string(lines);
    if (std::filesystem::exists(base + ".sqlite") && std::filesystem::exists(base + ".meta.json"))
        return base + ".sqlite";
    std::filesystem::create_directories(dir);
    const std::string command = "/usr/bin/python3 " + shellQuote(generator) + " --lines " +
                                std::to_string(lines) + " --out " + shellQuote(dir) +
                                " --only sqlite > /dev/null";
    std::fprintf(stderr, "generating the book: %s\n", command.c_str());
    if (std::system(command.c_str()) != 0) fail("the generator failed");
    return base + ".sqlite";
}

Book readBook(const std::string& sqlitePath) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(sqlitePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail("cannot open " + sqlitePath);
    Book book;
    std::map<std::string, std::int32_t> index;
    readAccounts(db, book, index);
    readEntries(db, book);
    readItems(db, book, index);
    sqlite3_close(db);
    const std::string suffix = ".sqlite";
    book.busyAccount =
        busyAccountOf(sqlitePath.substr(0, sqlitePath.size() - suffix.size()) + ".meta.json");
    return book;
}

} // namespace bench
