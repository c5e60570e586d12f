// Benchmark of the layer's recordsets against hand-written SQLite on the synthetic book:
// walking every line, finds over ten thousand rows, and many AddNew/Update in one
// transaction, printed as a table of medians and ratios.
#include "bench_support.h"
#include "book_load.h"
#include "book_source.h"

#include "jet/database.h"
#include "jet/error.h"
#include "jet/recordset.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using bench::Book;
using bench::Checksum;
using bench::Measurement;
using bench::Options;
using bench::RawStatement;
using bench::Side;

// Lines of the entries up to this number form the rows the finds search (about 4 per entry).
constexpr std::int64_t kFindEntries = 2500;
constexpr std::size_t kFindAccounts = 20;
constexpr std::size_t kAddedRows = 100000;

const bench::RawRowShape kWalkShape{{false, false, false, true, true},
                                    {false, true, false, false, false}};

// Every line through a table-type recordset in stored order, each field read.
std::uint64_t walkTable(jet::Database& db) {
    Checksum sum;
    auto rs = jet::Recordset::open(db, "Asientos_Items", jet::RecordsetType::Table);
    const int fields[] = {rs.fieldIndex("Asiento"), rs.fieldIndex("Fecha"), rs.fieldIndex("Cuenta"),
                          rs.fieldIndex("Debe"), rs.fieldIndex("Haber")};
    for (; !rs.eof(); rs.moveNext())
        for (int f : fields)
            sum.addValue(rs.field(f));
    return sum.value();
}

// The same lines through a snapshot over a SELECT.
std::uint64_t walkSnapshot(jet::Database& db) {
    Checksum sum;
    auto rs = jet::Recordset::open(
        db, "SELECT Asiento, Fecha, Cuenta, Debe, Haber FROM Asientos_Items ORDER BY ID",
        jet::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext())
        for (int f = 0; f < 5; ++f)
            sum.addValue(rs.field(f));
    return sum.value();
}

std::uint64_t walkRaw(sqlite3* db) {
    Checksum sum;
    RawStatement stmt(db, "SELECT Asiento, Fecha, Cuenta, Debe, Haber FROM Asientos_Items "
                          "ORDER BY ID");
    while (stmt.step())
        bench::addRawRow(sum, stmt.get(), kWalkShape);
    return sum.value();
}

// The accounts the finds look for: the first ones met in the searched rows.
std::vector<std::string> findAccounts(sqlite3* db) {
    std::vector<std::string> accounts;
    std::set<std::string> seen;
    RawStatement stmt(db, "SELECT Cuenta FROM Asientos_Items WHERE Asiento <= ?1 ORDER BY ID");
    stmt.bindInt(1, kFindEntries);
    while (stmt.step() && accounts.size() < kFindAccounts) {
        std::string account = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        if (seen.insert(account).second) accounts.push_back(account);
    }
    return accounts;
}

// FindFirst then FindNext to the last match, for each account, on one dynaset.
std::uint64_t findThroughLayer(jet::Database& db, const std::vector<std::string>& accounts) {
    Checksum sum;
    auto rs = jet::Recordset::open(db,
                                   "SELECT Asiento, Cuenta, Debe, Haber FROM Asientos_Items "
                                   "WHERE Asiento <= " +
                                       std::to_string(kFindEntries) + " ORDER BY ID",
                                   jet::RecordsetType::Dynaset);
    for (const std::string& account : accounts) {
        const std::string criteria = "Cuenta = '" + account + "'";
        for (bool found = rs.findFirst(criteria); found; found = rs.findNext(criteria)) {
            sum.addValue(rs.field(0));
            sum.addValue(rs.field(2));
            sum.addValue(rs.field(3));
        }
    }
    return sum.value();
}

// By hand, the same matches come from one query per account.
std::uint64_t findRaw(sqlite3* db, const std::vector<std::string>& accounts) {
    Checksum sum;
    RawStatement stmt(db, "SELECT Asiento, Debe, Haber FROM Asientos_Items "
                          "WHERE Asiento <= ?1 AND Cuenta = ?2 ORDER BY ID");
    const bench::RawRowShape shape{{false, true, true}, {false, false, false}};
    for (const std::string& account : accounts) {
        stmt.bindInt(1, kFindEntries);
        stmt.bindText(2, account);
        while (stmt.step())
            bench::addRawRow(sum, stmt.get(), shape);
        stmt.reset();
    }
    return sum.value();
}

// A fresh database holding the chart and the headers of the entries the added lines
// belong to, so the lines satisfy the relation.
std::unique_ptr<jet::Database> prepareForAdds(const std::string& path, const Book& book) {
    auto db = bench::createExerciseDatabase(path);
    sqlite3* h = db->handle();
    bench::rawExec(h, "BEGIN IMMEDIATE");
    RawStatement entry(h, "INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) "
                          "VALUES (?, ?, ?, ?)");
    const std::int64_t last = book.items[std::min(kAddedRows, book.items.size()) - 1].asiento;
    char date[20];
    for (const bench::EntryRow& e : book.entries) {
        if (e.asiento > last) break;
        bench::formatStorageDate(e.day, date);
        entry.bindInt(1, e.asiento);
        entry.bindText(2, date);
        entry.bindText(3, e.tcomp);
        entry.bindText(4, e.detalle);
        entry.step();
        entry.reset();
    }
    bench::rawExec(h, "COMMIT");
    return db;
}

std::size_t addedCount(const Book& book) {
    return std::min(kAddedRows, book.items.size());
}

std::uint64_t addThroughLayer(jet::Database& db, const Book& book) {
    Checksum sum;
    db.beginTransaction();
    auto rs = jet::Recordset::open(db, "Asientos_Items", jet::RecordsetType::Table);
    const int asiento = rs.fieldIndex("Asiento"), fecha = rs.fieldIndex("Fecha"),
              cuenta = rs.fieldIndex("Cuenta"), desc = rs.fieldIndex("CuenDesc"),
              debe = rs.fieldIndex("Debe"), haber = rs.fieldIndex("Haber");
    for (std::size_t i = 0; i < addedCount(book); ++i) {
        const bench::ItemRow& item = book.items[i];
        const bench::Account& account = book.accounts[std::size_t(item.account)];
        rs.addNew();
        rs.setField(asiento, jet::Value::integer(item.asiento));
        rs.setField(fecha, jet::Value::date(jet::DateTime{item.day, 0}));
        rs.setField(cuenta, jet::Value::text(account.numero));
        rs.setField(desc, jet::Value::text(account.nombre));
        rs.setField(debe, jet::Value::currency(jet::Currency::fromUnits(item.debe)));
        rs.setField(haber, jet::Value::currency(jet::Currency::fromUnits(item.haber)));
        rs.update();
        sum.addInt(item.asiento);
        sum.addMoney(item.debe - item.haber);
    }
    db.commit();
    return sum.value();
}

std::uint64_t addRaw(sqlite3* db, const Book& book) {
    Checksum sum;
    bench::rawExec(db, "BEGIN IMMEDIATE");
    {
        RawStatement insert(db, "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, "
                                "Debe, Haber) VALUES (?, ?, ?, ?, ?, ?)");
        char date[20];
        for (std::size_t i = 0; i < addedCount(book); ++i) {
            const bench::ItemRow& item = book.items[i];
            const bench::Account& account = book.accounts[std::size_t(item.account)];
            bench::formatStorageDate(item.day, date);
            insert.bindInt(1, item.asiento);
            insert.bindText(2, date);
            insert.bindText(3, account.numero);
            insert.bindText(4, account.nombre);
            insert.bindInt(5, item.debe);
            insert.bindInt(6, item.haber);
            insert.step();
            insert.reset();
            sum.addInt(item.asiento);
            sum.addMoney(item.debe - item.haber);
        }
    }
    bench::rawExec(db, "COMMIT");
    return sum.value();
}

// The book loaded once by hand into the file the walks and finds read.
std::string loadedBook(const Options& o, const Book& book) {
    const std::string path = o.work + "/recordset_" + std::to_string(o.lines) + ".mdb";
    if (o.skipLoad && std::filesystem::exists(path)) return path;
    auto db = bench::createExerciseDatabase(path);
    bench::loadRaw(db->handle(), book);
    return path;
}

int run(const Options& o) {
    const Book book = bench::readBook(bench::ensureBookFile(o.generator, o.work, o.lines));
    const std::string path = loadedBook(o, book);
    auto db = jet::Database::open(path, {});
    sqlite3* raw = db->handle();
    const std::vector<std::string> accounts = findAccounts(raw);

    std::vector<Measurement> rows;
    auto measure = [&](const std::string& work, Side layer, Side rawSide) {
        if (o.selected(work)) rows.push_back(bench::compare(work, layer, rawSide, o.runs));
    };
    measure("walk every line, table-type recordset", {{}, [&] { return walkTable(*db); }},
            {{}, [&] { return walkRaw(raw); }});
    measure("walk every line, snapshot", {{}, [&] { return walkSnapshot(*db); }},
            {{}, [&] { return walkRaw(raw); }});
    measure("FindFirst/FindNext, " + std::to_string(accounts.size()) + " accounts",
            {{}, [&] { return findThroughLayer(*db, accounts); }},
            {{}, [&] { return findRaw(raw, accounts); }});

    std::unique_ptr<jet::Database> target;
    const std::string addPath = o.work + "/recordset_add.mdb";
    measure(std::to_string(addedCount(book)) + " AddNew/Update, one transaction",
            {[&] { target = prepareForAdds(addPath, book); },
             [&] { return addThroughLayer(*target, book); }},
            {[&] { target = prepareForAdds(addPath, book); },
             [&] { return addRaw(target->handle(), book); }});
    target.reset();

    std::printf("\n%zu lines, median of %d runs after one warm-up\n\n", book.items.size(), o.runs);
    bench::printTable(rows);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(bench::parseOptions(argc, argv, "recordset_bench",
                                       ZORV_BENCH_DIR "/gen_book.py"));
    } catch (const jet::Error& e) {
        std::fprintf(stderr, "recordset_bench: Jet error %d: %s\n", e.number(), e.what());
        return 1;
    }
}
