// Benchmark of the SQL layer against hand-written SQLite on a large synthetic book:
// bulk load, trial balance, ledger and journal, printed as a table of medians and ratios.
#include "bench_support.h"
#include "book_load.h"
#include "book_reports.h"
#include "book_source.h"

#include "jet/database.h"
#include "jet/error.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using bench::Options;

// The stored rows of a database read back by hand, to show both loads wrote the same.
std::uint64_t storedChecksum(sqlite3* db) {
    bench::Checksum sum;
    bench::RawStatement items(db, "SELECT Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber, ID "
                                  "FROM Asientos_Items ORDER BY ID");
    const bench::RawRowShape shape{{false, false, false, false, true, true, false},
                                   {false, true, false, false, false, false, false}};
    while (items.step())
        bench::addRawRow(sum, items.get(), shape);
    bench::RawStatement entries(
        db, "SELECT Asiento, Fecha, TComp, Detalle FROM Asientos ORDER BY Asiento");
    const bench::RawRowShape entryShape{{false, false, false, false}, {false, true, false, false}};
    while (entries.step())
        bench::addRawRow(sum, entries.get(), entryShape);
    return sum.value();
}

bench::Measurement measureLoad(const Options& o, const bench::Book& book,
                               const std::string& layerPath, const std::string& rawPath) {
    std::unique_ptr<jet::Database> layerDb, rawDb;
    bench::Side layer{[&] { layerDb = bench::createExerciseDatabase(layerPath); },
                      [&] { return bench::loadThroughLayer(*layerDb, book); }};
    bench::Side raw{[&] { rawDb = bench::createExerciseDatabase(rawPath); },
                    [&] { return bench::loadRaw(rawDb->handle(), book); }};
    bench::Measurement m = bench::compare("bulk load, one transaction", layer, raw, o.runs);
    if (storedChecksum(layerDb->handle()) != storedChecksum(rawDb->handle())) {
        std::fprintf(stderr, "  the two loads stored different rows\n");
        m.sameResult = false;
    }
    return m;
}

void showSql(jet::Database& db) {
    for (const auto& [jetSql, sqliteSql] : bench::translatedStatements(db))
        std::printf("Jet:    %s\nSQLite: %s\n\n", jetSql.c_str(), sqliteSql.c_str());
}

int run(const Options& o) {
    const std::string source = bench::ensureBookFile(o.generator, o.work, o.lines);
    const bench::Book book = bench::readBook(source);
    std::fprintf(stderr, "book: %zu accounts, %zu entries, %zu lines; busiest account %s\n",
                 book.accounts.size(), book.entries.size(), book.items.size(),
                 book.busyAccount.c_str());
    const std::string layerPath = o.work + "/jet_" + std::to_string(o.lines) + ".mdb";
    const std::string rawPath = o.work + "/raw_" + std::to_string(o.lines) + ".mdb";
    std::vector<bench::Measurement> rows;
    if (!o.skipLoad || !std::filesystem::exists(rawPath)) {
        bench::Measurement load = measureLoad(o, book, layerPath, rawPath);
        if (o.selected(load.work)) rows.push_back(load);
    }
    // The reports read the copy loaded by hand: the same schema, and rows that do not
    // depend on the layer's insert path (which the load comparison checks).
    auto db = jet::Database::open(rawPath, {});
    if (o.showSql) showSql(*db);
    for (bench::ReportCase& c : bench::reportCases(*db, book))
        if (o.selected(c.work)) rows.push_back(bench::compare(c.work, c.layer, c.raw, o.runs));
    std::printf("\n%ld lines, median of %d runs after one warm-up\n\n", o.lines, o.runs);
    bench::printTable(rows);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(
            bench::parseOptions(argc, argv, "jet_bench", ZORV_BENCH_DIR "/gen_book.py"));
    } catch (const jet::Error& e) {
        std::fprintf(stderr, "jet_bench: Jet error %d: %s\n", e.number(), e.what());
        return 1;
    }
}
