// ledger_bench: the ledger's work table built by the ledger service on a generated exercise,
// beside hand-written SQLite building the same rows in the same run, for the busiest account
// over one quarter and for every account over a month, a quarter and the year; then the
// work table of each period rendered to PDF with the ledger template, to show time linear in
// the lines and memory that does not grow with them.
#include "bench_support.h"
#include "core/common/scripted_interaction.h"
#include "core/common/user_settings.h"
#include "core/reports/ledger_report.h"
#include "exercise_book.h"
#include "jet/database.h"
#include "jet/durability.h"
#include "jet/error.h"
#include "report/headless_gui.h"
#include "report/report_engine.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The password for the exercise database and both scratch databases, and also the one handed to
// the report engine.
const std::string kPassword = zorv::UserSettings::defaultDatabasePassword().toStdString();

// Both months are inclusive: {"quarter", 4, 6} covers April through June.
struct Period {
    const char* name;
    int fromMonth, toMonth; // of 2024, the generated book's year
};

using bench::dayOf;
using bench::lastDayOf;
using bench::peakRssMiB;

std::string busiestAccount(jet::Database& db) {
    // This finds the account with the most lines in the second quarter, which is the period of the
    // single-account measurement.
    auto c = db.query("SELECT TOP 1 Cuenta FROM Asientos_Items WHERE Fecha >= #4/1/2024# "
                      "AND Fecha < #7/1/2024# GROUP BY Cuenta ORDER BY Count(*) DESC");
    if (!c.next()) bench::fail("empty book");
    return c.value(0).rawText();
}

// Both sides are checked on what they left in `Informe`: account, date, entry, amounts and
// running balance of every row, in row order.
std::uint64_t informeChecksum(sqlite3* scratch, long* rows = nullptr) {
    // Columns 0 to 2 go in as text, with NULL as empty. Columns 3 to 6 are rounded to cents, so
    // 12.34 adds 1234. Float noise below a cent therefore does not split the two sides.
    bench::Checksum sum;
    bench::RawStatement read(scratch, "SELECT Cuenta, Fecha, Asiento, Debe, Haber, Saldo, "
                                      "SaldoMes FROM Informe ORDER BY rowid");
    long n = 0;
    while (read.step()) {
        for (int i = 0; i < 3; ++i) {
            const auto* t = sqlite3_column_text(read.get(), i);
            sum.addText(t ? reinterpret_cast<const char*>(t) : "");
        }
        for (int i = 3; i < 7; ++i)
            sum.addInt(std::llround(sqlite3_column_double(read.get(), i) * 100));
        ++n;
    }
    // When asked, it also reports how many rows it read. renderLedger uses this for the row count.
    if (rows) *rows = n;
    return sum.value();
}

// --- the hand-written side ---------------------------------------------------------------

// Ten-thousandths rounded to cents, halves to even.
std::int64_t roundCents(std::int64_t units) {
    // Half-to-even rounding: 12345 gives 12300, 12350 (q = 123 is odd) gives 12400, and 12250 (q =
    // 122 is even) stays 12200. Negative amounts are mirrored: -12350 gives -12400.
    const std::int64_t q = units / 100, r = units % 100;
    std::int64_t cents = q;
    if (r > 50 || (r == 50 && q % 2 != 0)) ++cents;
    if (r < -50 || (r == -50 && q % 2 != 0)) --cents;
    return cents * 100;
}

void dayText(const char* storage, char* out, char* month) {
    // storage "YYYY-MM-DD ..." -> "dd/mm/yy" and "mm/yy"
    std::snprintf(out, 9, "%.2s/%.2s/%.2s", storage + 8, storage + 5, storage + 2);
    std::snprintf(month, 6, "%.2s/%.2s", storage + 5, storage + 2);
}

// Entries flagged 'S' are excluded, but a NULL flag is kept, which a plain <> 'S' would drop.
const char* const kGroupingFilter = " AND (a.Agrupado <> 'S' OR a.Agrupado IS NULL) ";

const char* columnText(sqlite3_stmt* stmt, int i) {
    // A NULL column yields "" so it can be bound as text and compared as text.
    const auto* t = sqlite3_column_text(stmt, i);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// The hand-written build: the same table, the same two seeks per account on the account
// index, the same rows.
class RawLedger {
public:
    // The three statements are prepared once per build and reused for every account. m_previous
    // sums the lines before the period, and m_lines reads the lines inside it.
    RawLedger(sqlite3* exercise, sqlite3* scratch, const Period& p)
        : m_previous(exercise, std::string("SELECT Sum(ai.Debe), Sum(ai.Haber), Count(*) FROM "
                                           "Asientos_Items ai JOIN Asientos a ON ai.Asiento = "
                                           "a.Asiento WHERE ai.Cuenta = ?1 AND ai.Fecha < ?2") +
                                   kGroupingFilter)
        , m_lines(exercise, std::string("SELECT ai.Fecha, ai.Asiento, ai.Debe, ai.Haber, "
                                        "a.Detalle, a.TComp, a.NCOMP, ai.PreUni, ai.Unidad, "
                                        "ai.CuenDesc FROM Asientos_Items ai JOIN Asientos a ON "
                                        "ai.Asiento = a.Asiento WHERE ai.Cuenta = ?1 AND "
                                        "ai.Fecha >= ?2 AND ai.Fecha < ?3") +
                                kGroupingFilter + "ORDER BY ai.Fecha, ai.Asiento, ai.ID")
        , m_insert(scratch,
                   "INSERT INTO Informe (Cuenta, Nombre, Acumulado, AcuDebe, AcuHaber, AcuSaldo, "
                   "Fecha, Asiento, Comentario, TipoComp, Comprob, Debe, Haber, Saldo, Mes, "
                   "SaldoMes, AcuUnidad, AcuPreUni, Cheque, Unidad, PreUni, TotPreUni, "
                   "TotPreUni2) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, "
                   "?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23)") {
        // The period runs from the first day of fromMonth up to the day after the last day of
        // toMonth, which m_lines uses as an exclusive bound. For the quarter this is 2024-04-01 up
        // to 2024-07-01.
        bench::formatStorageDate(dayOf(2024, p.fromMonth, 1).days, m_from);
        bench::formatStorageDate(lastDayOf(p.toMonth).days + 1, m_end);
        std::snprintf(m_acumulado, sizeof m_acumulado, "(Acumulado hasta 01/%02d/2024)",
                      p.fromMonth);
    }

    // For each account it writes either one row per line in the period, or, for a postable account
    // with no lines there, one row carrying only the opening balance.
    void account(const std::string& code, const char* name, bool postable) {
        m_previous.bindText(1, code);
        m_previous.bindText(2, m_from);
        m_previous.step();
        // With no earlier lines the sums are NULL and read as 0, and the count decides whether the
        // opening label is written.
        const bool found = sqlite3_column_int64(m_previous.get(), 2) > 0;
        const std::int64_t debe = sqlite3_column_int64(m_previous.get(), 0);
        const std::int64_t haber = sqlite3_column_int64(m_previous.get(), 1);
        m_previous.reset();
        // The account and opening columns, and the zeroed unit columns, are rebound on every row,
        // because each Informe row repeats them.
        auto bindAccount = [&] {
            m_insert.bindText(1, code);
            m_insert.bindText(2, name);
            m_insert.bindText(3, found ? m_acumulado : "");
            // Ten-thousandths become real currency values, with 10000 units per unit.
            sqlite3_bind_double(m_insert.get(), 4, double(debe) / 10000);
            sqlite3_bind_double(m_insert.get(), 5, double(haber) / 10000);
            sqlite3_bind_double(m_insert.get(), 6, double(debe - haber) / 10000);
            // No units in the generated book: the unit columns are zeros, as on the layer side.
            for (int i : {17, 18, 22, 23})
                sqlite3_bind_double(m_insert.get(), i, 0);
            m_insert.bindText(19, "");
        };
        m_lines.bindText(1, code);
        m_lines.bindText(2, m_from);
        m_lines.bindText(3, m_end);
        // The running balance starts at the opening balance. The monthly balance starts at zero.
        std::int64_t saldo = debe - haber, saldoMes = 0;
        // asiento has room for any 64-bit number in decimal. comprob holds the five digits made
        // below.
        char lastMonth[6] = "", fecha[9], mes[6], asiento[24], comprob[8];
        bool any = false;
        while (m_lines.step()) {
            sqlite3_stmt* line = m_lines.get();
            dayText(columnText(line, 0), fecha, mes);
            // The monthly balance restarts when the month text changes. The first row finds
            // lastMonth empty and keeps the zero.
            if (lastMonth[0] && std::string(mes) != lastMonth) saldoMes = 0;
            std::snprintf(lastMonth, sizeof lastMonth, "%s", mes);
            // Each line's amounts are rounded to cents before they enter both running balances.
            const std::int64_t lineDebe = roundCents(sqlite3_column_int64(line, 2));
            const std::int64_t lineHaber = roundCents(sqlite3_column_int64(line, 3));
            saldo += lineDebe - lineHaber;
            saldoMes += lineDebe - lineHaber;
            std::snprintf(asiento, sizeof asiento, "%lld",
                          (long long)sqlite3_column_int64(line, 1));
            // The voucher number keeps its last five digits, zero-padded: 1234567 gives "34567"
            // and 12 gives "00012".
            std::snprintf(comprob, sizeof comprob, "%05lld",
                          (long long)sqlite3_column_int64(line, 6) % 100000);
            bindAccount();
            m_insert.bindText(7, fecha);
            m_insert.bindText(8, asiento);
            m_insert.bindText(9, columnText(line, 4));
            m_insert.bindText(10, columnText(line, 5));
            m_insert.bindText(11, comprob);
            sqlite3_bind_double(m_insert.get(), 12, double(lineDebe) / 10000);
            sqlite3_bind_double(m_insert.get(), 13, double(lineHaber) / 10000);
            sqlite3_bind_double(m_insert.get(), 14, double(saldo) / 10000);
            m_insert.bindText(15, mes);
            sqlite3_bind_double(m_insert.get(), 16, double(saldoMes) / 10000);
            sqlite3_bind_double(m_insert.get(), 20, sqlite3_column_double(line, 8));
            sqlite3_bind_double(m_insert.get(), 21, sqlite3_column_double(line, 7));
            m_insert.step();
            m_insert.reset();
            any = true;
        }
        m_lines.reset();
        // An account that is not postable and has no lines in the period gets no row at all.
        if (!any && postable) {
            bindAccount();
            m_insert.bindText(7, "");
            // The placeholder row has entry "0", empty texts and zero amounts, and its balance is
            // the opening balance.
            m_insert.bindText(8, "0");
            for (int i : {9, 10, 11, 15})
                m_insert.bindText(i, "");
            for (int i : {12, 13, 16, 20, 21})
                sqlite3_bind_double(m_insert.get(), i, 0);
            sqlite3_bind_double(m_insert.get(), 14, double(saldo) / 10000);
            m_insert.step();
            m_insert.reset();
        }
    }

private:
    bench::RawStatement m_previous, m_lines, m_insert;
    char m_from[20], m_end[20], m_acumulado[40];
};

// Each call drops and recreates Informe, so every measured run starts from an empty table. All
// inserts go into one scratch transaction.
std::uint64_t buildRaw(sqlite3* exercise, sqlite3* scratch, const std::string& fromAccount,
                       const std::string& toAccount, const Period& p) {
    // The result is not checked, so a failed drop shows up as an error from the CREATE that
    // follows.
    sqlite3_exec(scratch, "DROP TABLE IF EXISTS Informe", nullptr, nullptr, nullptr);
    // The service's table, column for column.
    bench::rawExec(scratch,
                   "CREATE TABLE Informe (Cuenta TEXT, Nombre TEXT, Acumulado TEXT, AcuUnidad "
                   "REAL, AcuPreUni REAL, AcuDebe REAL, AcuHaber REAL, AcuSaldo REAL, NomUnid "
                   "TEXT, Cheque TEXT, Unidad REAL, PreUni REAL, TotPreUni REAL, TotPreUni2 REAL, "
                   "NomUnid2 TEXT, Promedia INTEGER, Fecha TEXT, Asiento TEXT, Comentario TEXT, "
                   "TipoComp TEXT, Comprob TEXT, Debe REAL, Haber REAL, Saldo REAL, Mes TEXT, "
                   "Trans TEXT, SaldoMes REAL)");
    // The account range is an inclusive text comparison. run passes "" and "zzzzzzzz" to take
    // every code that sorts between them.
    bench::RawStatement accounts(exercise, "SELECT Numero, Nombre, IMPUTABLE FROM PlanCuentas "
                                           "WHERE Numero >= ?1 AND Numero <= ?2 ORDER BY Numero");
    accounts.bindText(1, fromAccount);
    accounts.bindText(2, toAccount);
    bench::rawExec(scratch, "BEGIN");
    {
        RawLedger ledger(exercise, scratch, p);
        while (accounts.step()) {
            // An account is postable only when IMPUTABLE is present and equal to 0. A NULL counts
            // as not postable.
            const bool postable = sqlite3_column_type(accounts.get(), 2) != SQLITE_NULL &&
                                  sqlite3_column_int(accounts.get(), 2) == 0;
            ledger.account(columnText(accounts.get(), 0), columnText(accounts.get(), 1), postable);
        }
    }
    bench::rawExec(scratch, "COMMIT");
    return informeChecksum(scratch);
}

// --- the layer side ----------------------------------------------------------------------

std::uint64_t buildThroughService(jet::Database& exercise, jet::Database& scratch,
                                  const std::string& fromAccount, const std::string& toAccount,
                                  const Period& p) {
    // The service runs with a scripted interaction and silent progress, so it needs no user. Its
    // recorded events are printed only when the build fails.
    zorv::ScriptedInteraction ui;
    zorv::LedgerRequest request;
    request.from = dayOf(2024, p.fromMonth, 1);
    request.to = lastDayOf(p.toMonth);
    request.fromAccount = QString::fromStdString(fromAccount);
    request.toAccount = QString::fromStdString(toAccount);
    zorv::SilentProgress progress;
    if (zorv::LedgerReport(exercise, scratch, ui).build(request, progress) !=
        zorv::LedgerOutcome::Built) {
        for (const auto& e : ui.events())
            std::fprintf(stderr, "%s\n", e.text.toUtf8().constData());
        bench::fail("the ledger was not built");
    }
    // The result is read back from the service's scratch database with the same checksum as the
    // raw side.
    return informeChecksum(scratch.handle());
}

struct Render {
    const char* period;
    long rows;
    double seconds, pdfMiB, peakMiB;
};

// The work table the service last built is rendered with the ledger template. The timing covers
// opening the report and writing the file, not counting the rows.
Render renderLedger(jet::Database& scratch, const std::string& scratchPath, const std::string& work,
                    const Period& p, bool pdf) {
    long rows = 0;
    informeChecksum(scratch.handle(), &rows);
    zorv::report::ReportRequest request;
    request.templatePath = QStringLiteral(ZORV_SOURCE_DIR "/templates/Mayor.Rpt");
    request.databasePath = QString::fromStdString(scratchPath);
    request.password = kPassword;
    request.formulas = {QStringLiteral("Empresa = 'Estudio de prueba SA'"),
                        QStringLiteral("Subtitulo = 'Todas las cuentas'")};
    // Each period and format gets its own output file under the work directory.
    const std::string out = work + "/ledger_" + p.name + (pdf ? ".pdf" : ".txt");
    const auto start = std::chrono::steady_clock::now();
    zorv::report::Report report(request);
    QString error;
    const QString path = QString::fromStdString(out);
    if (!report.open(&error) ||
        !(pdf ? report.writePdf(path, &error) : report.writeTabText(path, &error)))
        bench::fail(error.toStdString());
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // The peak RSS is the process's peak so far, so it can only stay level or rise across the rows
    // printed.
    return {p.name, rows, elapsed.count(),
            double(std::filesystem::file_size(out)) / (1024.0 * 1024.0), peakRssMiB()};
}

int run(const bench::Options& o) {
    const std::string exercisePath = bench::ensureExercise(o);
    // The name is static, so it outlives the application object that makeHeadlessGuiApplication
    // creates from it.
    static char name[] = "ledger_bench";
    const auto app = zorv::report::makeHeadlessGuiApplication(name);

    auto exercise = jet::Database::open(exercisePath, {.password = kPassword});
    const std::string layerScratch = o.work + "/ledger_scratch.mdb";
    const std::string rawScratch = o.work + "/ledger_scratch_raw.mdb";
    // Both scratch files are removed and then created anew, so neither side inherits an Informe
    // table from an earlier run.
    for (const std::string& path : {layerScratch, rawScratch})
        std::filesystem::remove(path);
    auto scratch = jet::Database::open(layerScratch, {.password = kPassword, .create = true});
    jet::skipSync(scratch->handle()); // as the program's scratch database
    auto raw = jet::Database::open(rawScratch, {.password = kPassword, .create = true});
    jet::skipSync(raw->handle()); // as the program's scratch database

    // The window fills the selection table when it opens; no account is marked.
    zorv::ScriptedInteraction selectionUi;
    zorv::LedgerSelection(*exercise, *scratch, selectionUi).recreate();
    const std::string busy = busiestAccount(*exercise);
    std::vector<bench::Measurement> rows;
    // Unselected work is skipped. Each measurement builds the same period and account range on
    // both sides, each into its own scratch database.
    auto measure = [&](const std::string& work, const std::string& from, const std::string& to,
                       const Period& p) {
        if (!o.selected(work)) return;
        rows.push_back(bench::compare(
            work, {{}, [&] { return buildThroughService(*exercise, *scratch, from, to, p); }},
            {{}, [&] { return buildRaw(exercise->handle(), raw->handle(), from, to, p); }},
            o.runs));
        std::fprintf(stderr, "%s done\n", work.c_str());
    };
    const Period quarter{"quarter", 4, 6};
    measure("busiest account " + busy + ", one quarter", busy, busy, quarter);
    // The month and quarter both fall in the second quarter, which lets the timings be compared as
    // the period lengthens.
    const std::vector<Period> periods{{"month", 4, 4}, quarter, {"year", 1, 12}};
    for (const Period& p : periods)
        measure(std::string("all accounts, ") + p.name, "", "zzzzzzzz", p);

    std::printf("\n%ld lines generated, median of %d runs after one warm-up\n\n", o.lines, o.runs);
    bench::printTable(rows);

    // The whole pipeline of `zorv-cli report mayor`: the work table, then the engine.
    std::printf("\nall accounts, work table built, then rendered with Mayor.Rpt (seconds):\n"
                "%8s %6s %10s %10s %10s %12s %10s %14s\n",
                "period", "format", "rows", "build", "render", "rows/s", "file MiB",
                "peak RSS MiB");
    // For each selected period the work table is built once and then rendered as tab text and as
    // PDF. The same build time is printed on both rows.
    for (const Period& p : periods) {
        // These are selected by the names "render month", "render quarter" and "render year".
        if (!o.selected(std::string("render ") + p.name)) continue;
        const auto start = std::chrono::steady_clock::now();
        buildThroughService(*exercise, *scratch, "", "zzzzzzzz", p);
        const std::chrono::duration<double> build = std::chrono::steady_clock::now() - start;
        for (bool pdf : {false, true}) {
            const Render r = renderLedger(*scratch, layerScratch, o.work, p, pdf);
            std::printf("%8s %6s %10ld %10.2f %10.2f %12.0f %10.1f %14.1f\n", r.period,
                        pdf ? "pdf" : "txt", r.rows, build.count(), r.seconds, r.rows / r.seconds,
                        r.pdfMiB, r.peakMiB);
        }
    }
    return 0;
}

} // namespace

// A Jet error from any step is printed with its number and ends the program with status 1.
int main(int argc, char** argv) {
    try {
        return run(bench::parseOptions(argc, argv, "ledger_bench", ZORV_BENCH_DIR "/gen_book.py"));
    } catch (const jet::Error& e) {
        std::fprintf(stderr, "ledger_bench: Jet error %d: %s\n", e.number(), e.what());
        return 1;
    }
}
