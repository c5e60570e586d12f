// The synthetic book the benchmarks load: produced by the shared generator as a plain
// SQLite file, read here once into memory so that loading times only the inserts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct Account {
    std::string numero;
    std::string nombre;
    int imputable = 0;
    std::string sumariza;
};

struct EntryRow {
    std::int64_t asiento = 0;
    std::int32_t day = 0; // Jet day number
    std::string tcomp;
    std::string detalle;
};

struct ItemRow {
    std::int64_t asiento = 0;
    std::int32_t day = 0;
    std::int32_t account = 0; // index into Book::accounts; CuenDesc is its name
    std::int64_t debe = 0;    // ten-thousandths
    std::int64_t haber = 0;
};

struct Book {
    std::vector<Account> accounts;
    std::vector<EntryRow> entries; // in number order
    std::vector<ItemRow> items;    // in entry order, as generated
    std::string busyAccount;       // the account with the most lines
};

// Runs `generator` (gen_book.py) unless DIR/book_<lines>.sqlite exists; returns its path.
std::string ensureBookFile(const std::string& generator, const std::string& dir, long lines);
// Reads the generated file and the busiest account from its meta.json beside it.
Book readBook(const std::string& sqlitePath);

} // namespace bench
