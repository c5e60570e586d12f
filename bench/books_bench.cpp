// books_bench: the books of a generated exercise of the whole year. Sumas y Saldos and the
// Balance built into their work tables by their services, each beside hand-written SQLite
// doing the same work (one grouped query, the rows computed and written) in the same run;
// then the Diario of a month, a quarter and the year rendered to PDF (rows/s and peak
// memory), and the ledger of every account through the same pipeline to text and to PDF.
#include "bench_support.h"
#include "core/common/scripted_interaction.h"
#include "core/common/user_settings.h"
#include "core/reports/balance_report.h"
#include "core/reports/journal_book.h"
#include "core/reports/ledger_report.h"
#include "core/reports/trial_balance.h"
#include "exercise_book.h"
#include "jet/database.h"
#include "jet/durability.h"
#include "jet/error.h"
#include "report/headless_gui.h"
#include "report/report_engine.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

const std::string kPassword = zorv::UserSettings::defaultDatabasePassword().toStdString();
// The entries the books leave out, listed once (as the builders do), not joined line by line.
const char* const kGroupingFilter =
    " AND ai.Asiento NOT IN (SELECT Asiento FROM Asientos WHERE Agrupado = 'S') ";

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

const char* columnText(sqlite3_stmt* stmt, int i) {
    const auto* t = sqlite3_column_text(stmt, i);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// Ten-thousandths rounded to cents, halves to even.
std::int64_t roundCents(std::int64_t units) {
    const std::int64_t q = units / 100, r = units % 100;
    std::int64_t cents = q;
    if (r > 50 || (r == 50 && q % 2 != 0)) ++cents;
    if (r < -50 || (r == -50 && q % 2 != 0)) --cents;
    return cents * 100;
}

struct Chart {
    std::string code, name, parent;
    bool grouping = false;
};

std::vector<Chart> readChart(sqlite3* exercise) {
    std::vector<Chart> out;
    bench::RawStatement c(exercise, "SELECT Numero, Nombre, Sumariza, IMPUTABLE FROM PlanCuentas "
                                    "ORDER BY Numero COLLATE NOCASE");
    while (c.step())
        out.push_back({columnText(c.get(), 0), columnText(c.get(), 1), columnText(c.get(), 2),
                       sqlite3_column_type(c.get(), 3) != SQLITE_NULL &&
                           sqlite3_column_int(c.get(), 3) != 0});
    return out;
}

// --- Sumas y Saldos ---------------------------------------------------------------------

std::uint64_t trialChecksum(sqlite3* scratch) {
    bench::Checksum sum;
    bench::RawStatement read(scratch, "SELECT Cuenta, SaldoIni, Debe, Haber, Saldo, TotSaldoIni, "
                                      "TotDebe, TotHaber, TotSaldo FROM Informe ORDER BY rowid");
    while (read.step()) {
        sum.addText(columnText(read.get(), 0));
        for (int i = 1; i < 9; ++i)
            sum.addInt(sqlite3_column_int64(read.get(), i));
    }
    return sum.value();
}

// One grouped query for the balance before the year and the year's sums, then a row per
// account of the chart with the running totals, as the service writes them.
std::uint64_t rawTrialBalance(sqlite3* exercise, sqlite3* scratch, const char* from,
                              const char* end) {
    bench::rawExec(scratch, "DROP TABLE IF EXISTS Informe");
    bench::rawExec(scratch, "CREATE TABLE Informe (Linea TEXT, Nombre TEXT, Cuenta TEXT, "
                            "Imputable TEXT, Sumariza TEXT, Col INTEGER, SaldoIni INTEGER, "
                            "Debe INTEGER, Haber INTEGER, Saldo INTEGER, TotSaldoIni INTEGER, "
                            "TotDebe INTEGER, TotHaber INTEGER, TotSaldo INTEGER)");
    struct Sums {
        std::int64_t before = 0, debe = 0, haber = 0;
        bool inPeriod = false;
    };
    std::unordered_map<std::string, Sums> sums;
    bench::RawStatement q(exercise,
                          std::string("SELECT ai.Cuenta, SUM(CASE WHEN ai.Fecha < ?1 THEN ai.Debe "
                                      "ELSE 0 END) - SUM(CASE WHEN ai.Fecha < ?1 THEN ai.Haber "
                                      "ELSE 0 END), SUM(CASE WHEN ai.Fecha >= ?1 THEN ai.Debe ELSE "
                                      "0 END), SUM(CASE WHEN ai.Fecha >= ?1 THEN ai.Haber ELSE 0 "
                                      "END), COUNT(CASE WHEN ai.Fecha >= ?1 THEN 1 END) FROM "
                                      "Asientos_Items ai WHERE ai.Fecha < ?2") +
                              kGroupingFilter + "GROUP BY ai.Cuenta");
    q.bindText(1, from);
    q.bindText(2, end);
    while (q.step())
        sums[columnText(q.get(), 0)] = {
            sqlite3_column_int64(q.get(), 1), sqlite3_column_int64(q.get(), 2),
            sqlite3_column_int64(q.get(), 3), sqlite3_column_int64(q.get(), 4) > 0};
    bench::rawExec(scratch, "BEGIN");
    {
        bench::RawStatement insert(scratch, "INSERT INTO Informe VALUES (?1, ?2, ?3, ?4, ?5, 0, "
                                            "?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
        std::int64_t tot[4] = {};
        for (const Chart& a : readChart(exercise)) {
            const auto it = sums.find(a.code);
            const bool inPeriod = it != sums.end() && it->second.inPeriod;
            const std::int64_t saldoIni = it == sums.end() ? 0 : it->second.before;
            const std::int64_t debe = inPeriod ? roundCents(it->second.debe) : 0;
            const std::int64_t haber = inPeriod ? roundCents(it->second.haber) : 0;
            const std::int64_t v[4] = {saldoIni, debe, haber, saldoIni + debe - haber};
            std::string nombre = a.name;
            nombre.resize(40, ' ');
            const std::string linea = a.code + "  " + nombre;
            insert.bindText(1, linea);
            insert.bindText(2, nombre);
            insert.bindText(3, a.code);
            insert.bindText(4, a.grouping ? "N" : "S");
            insert.bindText(5, inPeriod ? a.parent : "");
            for (int i = 0; i < 4; ++i) {
                tot[i] += v[i];
                insert.bindInt(6 + i, v[i]);
                insert.bindInt(10 + i, tot[i]);
            }
            insert.step();
            insert.reset();
        }
    }
    bench::rawExec(scratch, "COMMIT");
    return trialChecksum(scratch);
}

std::uint64_t serviceTrialBalance(jet::Database& exercise, jet::Database& scratch) {
    zorv::ScriptedInteraction ui;
    zorv::SilentProgress progress;
    zorv::TrialBalanceRequest r;
    r.from = bench::dayOf(2024, 1, 1);
    r.to = bench::lastDayOf(12);
    r.fromAccount = QStringLiteral("0");
    r.toAccount = QStringLiteral("zzzzzzzz");
    if (zorv::TrialBalanceReport(exercise, scratch, ui).build(r, progress) !=
        zorv::ReportOutcome::Built)
        bench::fail("the trial balance was not built");
    return trialChecksum(scratch.handle());
}

// --- Balance ------------------------------------------------------------------------------

std::uint64_t balanceChecksum(sqlite3* scratch) {
    bench::Checksum sum;
    bench::RawStatement read(scratch, "SELECT Imputable, Cuenta, Col, Sumariza, Saldo FROM "
                                      "Informe ORDER BY rowid");
    while (read.step()) {
        for (int i = 0; i < 4; ++i)
            sum.addText(columnText(read.get(), i));
        sum.addInt(std::llround(sqlite3_column_double(read.get(), 4) * 100));
    }
    return sum.value();
}

std::string amountText(std::int64_t units, int col) {
    const std::int64_t cents = roundCents(units) / 100;
    const std::int64_t whole = std::llabs(cents) / 100;
    std::string digits = std::to_string(whole), grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += '.';
        grouped += digits[i];
    }
    char text[48];
    std::snprintf(text, sizeof text, "%s%s,%02lld", cents < 0 ? "-" : "", grouped.c_str(),
                  (long long)(std::llabs(cents) % 100));
    std::string out(text);
    if (out.size() < 16) out.insert(0, 16 - out.size(), ' ');
    // Col/2 spaces, halves to even.
    const int half = col / 2 + (col % 2 != 0 && (col / 2) % 2 != 0 ? 1 : 0);
    return col > 1 ? std::string(std::size_t(half), ' ') + out : out;
}

// The year's balance per account from one grouped query, the tree walked in code order,
// rolled up deepest first, and written; the whole chart is the range.
std::uint64_t rawBalance(sqlite3* exercise, sqlite3* scratch, const char* from, const char* end) {
    bench::rawExec(scratch, "DROP TABLE IF EXISTS Informe");
    bench::rawExec(scratch, "CREATE TABLE Informe (Linea TEXT, Linea2 TEXT, Cuenta TEXT, "
                            "Imputable TEXT, Sumariza TEXT, Reflejo TEXT, Col INTEGER, Saldo "
                            "REAL, Unidad REAL)");
    std::unordered_map<std::string, std::int64_t> saldo;
    bench::RawStatement q(exercise,
                          std::string("SELECT ai.Cuenta, SUM(ai.Debe) - SUM(ai.Haber) FROM "
                                      "Asientos_Items ai WHERE ai.Fecha >= ?1 AND ai.Fecha < ?2") +
                              kGroupingFilter + "GROUP BY ai.Cuenta");
    q.bindText(1, from);
    q.bindText(2, end);
    while (q.step())
        saldo[columnText(q.get(), 0)] = sqlite3_column_int64(q.get(), 1);
    // The quantities, which the account index does not hold: one pass over the table.
    std::unordered_map<std::string, double> units;
    bench::RawStatement u(exercise,
                          std::string("SELECT ai.Cuenta, ai.Unidad FROM Asientos_Items ai "
                                      "WHERE ai.Unidad <> 0 AND ai.Fecha >= ?1 AND ai.Fecha < ?2") +
                              kGroupingFilter);
    u.bindText(1, from);
    u.bindText(2, end);
    while (u.step())
        units[columnText(u.get(), 0)] += sqlite3_column_double(u.get(), 1);

    struct Row {
        const Chart* account = nullptr; // none: a spacer row
        int col = 1;
        std::string sumariza;
        std::int64_t saldo = 0;
    };
    const std::vector<Chart> chart = readChart(exercise);
    std::vector<Row> rows;
    std::unordered_map<std::string, std::size_t> written; // code -> row
    for (std::size_t i = 0; i < chart.size(); ++i) {
        const Chart& a = chart[i];
        if (i > 0 && a.grouping) rows.push_back({});
        Row row{&a, 1, {}, saldo.count(a.code) ? saldo[a.code] : 0};
        const auto parent = a.parent.empty() ? written.end() : written.find(a.parent);
        if (i > 0 && parent != written.end()) {
            row.col = rows[parent->second].col + 6;
            row.sumariza = a.parent;
        }
        written[a.code] = rows.size();
        rows.push_back(row);
    }
    std::vector<std::size_t> grouping;
    std::unordered_map<std::string, std::vector<std::size_t>> children;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].account) continue;
        if (rows[i].account->grouping) grouping.push_back(i);
        if (!rows[i].sumariza.empty()) children[rows[i].sumariza].push_back(i);
    }
    std::stable_sort(grouping.begin(), grouping.end(),
                     [&](std::size_t a, std::size_t b) { return rows[a].col > rows[b].col; });
    for (std::size_t g : grouping) {
        std::int64_t total = 0;
        for (std::size_t c : children[rows[g].account->code])
            total += rows[c].saldo;
        rows[g].saldo = total;
    }
    bench::rawExec(scratch, "BEGIN");
    {
        bench::RawStatement spacer(scratch, "INSERT INTO Informe (Imputable) VALUES ('X')");
        bench::RawStatement insert(scratch, "INSERT INTO Informe (Linea, Linea2, Cuenta, "
                                            "Imputable, Sumariza, Col, Saldo, Unidad) VALUES "
                                            "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        for (const Row& r : rows) {
            if (!r.account) {
                spacer.step();
                spacer.reset();
                continue;
            }
            const std::string linea =
                (r.col > 1 ? std::string(std::size_t(r.col), ' ') : std::string()) +
                r.account->code + "  " + r.account->name;
            const std::string linea2 = amountText(r.saldo, r.col);
            insert.bindText(1, linea);
            insert.bindText(2, linea2);
            insert.bindText(3, r.account->code);
            insert.bindText(4, r.account->grouping ? "N" : "S");
            insert.bindText(5, r.sumariza);
            insert.bindInt(6, r.col);
            sqlite3_bind_double(insert.get(), 7, double(r.saldo) / 10000);
            const auto quantity = units.find(r.account->code);
            sqlite3_bind_double(insert.get(), 8, quantity == units.end() ? 0 : quantity->second);
            insert.step();
            insert.reset();
        }
    }
    bench::rawExec(scratch, "COMMIT");
    return balanceChecksum(scratch);
}

std::uint64_t serviceBalance(jet::Database& exercise, jet::Database& scratch) {
    zorv::ScriptedInteraction ui;
    zorv::SilentProgress progress;
    zorv::BalanceRequest r;
    r.from = bench::dayOf(2024, 1, 1);
    r.to = bench::lastDayOf(12);
    r.fromAccount = QStringLiteral("0");
    r.toAccount = QStringLiteral("zzzzzzzz");
    if (zorv::BalanceReport(exercise, scratch, ui).build(r, progress) != zorv::ReportOutcome::Built)
        bench::fail("the balance was not built");
    return balanceChecksum(scratch.handle());
}

// --- rendering ----------------------------------------------------------------------------

struct Rendered {
    long rows = 0;
    double build = 0, render = 0, fileMiB = 0, peakMiB = 0;
};

long tableRows(jet::Database& scratch) {
    jet::Cursor c = scratch.query("SELECT Count(*) FROM Informe");
    return c.next() ? long(c.value(0).toInt()) : 0;
}

Rendered render(jet::Database& scratch, const std::string& scratchPath, const char* templateName,
                const QStringList& formulas, zorv::report::ExportFormat format,
                const std::string& out) {
    Rendered r;
    r.rows = tableRows(scratch);
    zorv::report::ReportRequest request;
    request.templatePath =
        QStringLiteral(ZORV_SOURCE_DIR "/templates/") + QLatin1String(templateName);
    request.databasePath = QString::fromStdString(scratchPath);
    request.password = kPassword;
    request.formulas = formulas;
    const auto start = Clock::now();
    zorv::report::Report report(request);
    QString error;
    if (!report.open(&error) || !report.exportTo(format, QString::fromStdString(out), &error))
        bench::fail(error.toStdString());
    r.render = secondsSince(start);
    r.fileMiB = double(std::filesystem::file_size(out)) / (1024.0 * 1024.0);
    r.peakMiB = bench::peakRssMiB();
    return r;
}

void printRendered(const std::string& what, const Rendered& r) {
    std::printf("%-34s %9ld %9.2f %9.2f %10.0f %8.1f %10.1f\n", what.c_str(), r.rows, r.build,
                r.render, r.rows / r.render, r.fileMiB, r.peakMiB);
}

int run(const bench::Options& o) {
    const std::string exercisePath = bench::ensureExercise(o);
    static char name[] = "books_bench";
    const auto app = zorv::report::makeHeadlessGuiApplication(name);
    auto exercise = jet::Database::open(exercisePath, {.password = kPassword});
    const std::string layerScratch = o.work + "/books_scratch.mdb";
    const std::string rawScratch = o.work + "/books_scratch_raw.mdb";
    for (const std::string& path : {layerScratch, rawScratch})
        std::filesystem::remove(path);
    auto scratch = jet::Database::open(layerScratch, {.password = kPassword, .create = true});
    jet::skipSync(scratch->handle()); // as the program's scratch database
    auto raw = jet::Database::open(rawScratch, {.password = kPassword, .create = true});
    jet::skipSync(raw->handle()); // as the program's scratch database
    char from[20], end[20];
    bench::formatStorageDate(bench::dayOf(2024, 1, 1).days, from);
    bench::formatStorageDate(bench::dayOf(2025, 1, 1).days, end);

    std::vector<bench::Measurement> rows;
    if (o.selected("sumas"))
        rows.push_back(bench::compare(
            "sumas y saldos, all accounts, year",
            {{}, [&] { return serviceTrialBalance(*exercise, *scratch); }},
            {{}, [&] { return rawTrialBalance(exercise->handle(), raw->handle(), from, end); }},
            o.runs));
    if (o.selected("balance"))
        rows.push_back(bench::compare(
            "balance, whole chart, year", {{}, [&] { return serviceBalance(*exercise, *scratch); }},
            {{}, [&] { return rawBalance(exercise->handle(), raw->handle(), from, end); }},
            o.runs));
    std::printf("\n%ld lines generated, median of %d runs after one warm-up\n\n", o.lines, o.runs);
    bench::printTable(rows);

    std::printf("\nwork table built, then rendered (seconds; rows/s of the rendering):\n"
                "%-34s %9s %9s %9s %10s %8s %10s\n",
                "", "rows", "build", "render", "rows/s", "MiB", "peak MiB");
    const QStringList diarioFormulas{QStringLiteral("Empresa = 'Estudio de prueba SA'"),
                                     QStringLiteral("Titulo = 'DIARIO'")};
    for (const auto& [period, months] : std::vector<std::pair<const char*, std::pair<int, int>>>{
             {"month", {4, 4}}, {"quarter", {4, 6}}, {"year", {1, 12}}}) {
        if (!o.selected(std::string("diario ") + period)) continue;
        zorv::ScriptedInteraction ui;
        zorv::SilentProgress progress;
        zorv::JournalBookRequest r;
        r.from = bench::dayOf(2024, months.first, 1);
        r.to = bench::lastDayOf(months.second);
        const auto start = Clock::now();
        if (zorv::JournalBook(*exercise, *scratch, ui).build(r, progress) !=
            zorv::ReportOutcome::Built)
            bench::fail("the Diario was not built");
        const double build = secondsSince(start);
        Rendered d = render(*scratch, layerScratch, "Diario_A4.Rpt", diarioFormulas,
                            zorv::report::ExportFormat::Pdf, o.work + "/diario_" + period + ".pdf");
        d.build = build;
        printRendered(std::string("Diario A4 to PDF, ") + period, d);
    }
    if (o.selected("mayor")) {
        zorv::ScriptedInteraction ui;
        zorv::SilentProgress progress;
        zorv::ScriptedInteraction selectionUi;
        zorv::LedgerSelection(*exercise, *scratch, selectionUi).recreate();
        zorv::LedgerRequest r;
        r.from = bench::dayOf(2024, 1, 1);
        r.to = bench::lastDayOf(12);
        r.fromAccount = QStringLiteral("0");
        r.toAccount = QStringLiteral("zzzzzzzz");
        const auto start = Clock::now();
        if (zorv::LedgerReport(*exercise, *scratch, ui).build(r, progress) !=
            zorv::ReportOutcome::Built)
            bench::fail("the ledger was not built");
        const double build = secondsSince(start);
        const QStringList formulas{QStringLiteral("Empresa = 'Estudio de prueba SA'")};
        for (const auto& [format, ext] : {std::pair{zorv::report::ExportFormat::TabText, "txt"},
                                          std::pair{zorv::report::ExportFormat::Pdf, "pdf"}}) {
            Rendered m = render(*scratch, layerScratch, "Mayor.Rpt", formulas, format,
                                o.work + "/mayor_year." + ext);
            m.build = build;
            printRendered(std::string("Mayor, all accounts, year, to ") + ext, m);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(bench::parseOptions(argc, argv, "books_bench", ZORV_BENCH_DIR "/gen_book.py"));
    } catch (const jet::Error& e) {
        std::fprintf(stderr, "books_bench: Jet error %d: %s\n", e.number(), e.what());
        return 1;
    }
}
