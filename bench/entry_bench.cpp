// Saving and loading journal entries through the entry store on an exercise of a million
// lines, durable (each save commits on its own), against hand-written SQLite doing the same
// statements on the same connection, alternating so the host's load hits every side.
#include "bench_support.h"
#include "core/common/formats.h"
#include "core/common/scripted_interaction.h"
#include "core/db/exercise_schema.h"
#include "core/journal/entry_store.h"
#include "core/journal/posting.h"
#include "jet/database.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// These are the defaults; parse overwrites them from pairs of command-line arguments.
struct Options {
    long lines = 1000000;
    int saves = 600; // per side
    int loads = 2000;
    std::string work = "/tmp/zorv-bench";
};

// The chart has this many accounts, with codes 1000 to 1299. They all have four digits, so text
// order matches numeric order.
const int kAccounts = 300;

// For example, i = 0 gives "1000" and i = 299 gives "1299".
std::string accountCode(int i) {
    return std::to_string(1000 + i);
}

// One entry to save: 4 to 10 lines, the last crediting the sum of the others.
struct Sample {
    // Every debit is a multiple of 100 ten-thousandths, so amountText renders it with no loss.
    std::vector<std::int64_t> debits; // ten-thousandths, two decimals
    // This holds one more account than there are debits. The extra, last account takes the
    // balancing credit.
    std::vector<int> accounts;
    // The day of 2024, from 1 to 360, which always falls inside the year.
    int day = 0;
};

// It draws from rng in a fixed order, so the same seed always yields the same sequence of entries.
Sample sample(std::mt19937& rng) {
    Sample s;
    // 4 + rng % 7 gives 4 to 10 lines in all, so 3 to 9 of them are debit lines.
    const int lines = 4 + int(rng() % 7);
    for (int l = 0; l + 1 < lines; ++l) {
        // (rng % 1000000) * 100 + 100 ranges from 100 to 100,000,000 units, that is, 0.01 to
        // 10,000.00.
        s.debits.push_back(std::int64_t(rng() % 1000000) * 100 + 100);
        s.accounts.push_back(int(rng() % kAccounts));
    }
    s.accounts.push_back(int(rng() % kAccounts));
    s.day = 1 + int(rng() % 360);
    return s;
}

// The credit of the last line equals this sum, so every sampled entry balances.
std::int64_t totalOf(const Sample& s) {
    std::int64_t t = 0;
    for (auto d : s.debits)
        t += d;
    return t;
}

// Ten-thousandths become text with a comma and two decimals: 123456700 gives 12345 and 6700 / 100
// = 67, so the result is "12345,67".
QString amountText(std::int64_t units) {
    return QString::number(units / 10000) + QStringLiteral(",") +
           QStringLiteral("%1").arg(units % 10000 / 100, 2, 10, QLatin1Char('0'));
}

// The lines are built as the editor would hand them over. Each debit line carries its amount text
// in the fifth field, and the last line carries the total in the sixth.
std::vector<zorv::WorkLine> workLines(const Sample& s) {
    std::vector<zorv::WorkLine> lines;
    for (std::size_t l = 0; l < s.debits.size(); ++l)
        lines.push_back({QString::fromStdString(accountCode(s.accounts[l])),
                         {},
                         {},
                         QStringLiteral("renglón"),
                         amountText(s.debits[l]),
                         {}});
    lines.push_back({QString::fromStdString(accountCode(s.accounts.back())),
                     {},
                     {},
                     QStringLiteral("contrapartida"),
                     {},
                     amountText(totalOf(s))});
    return lines;
}

jet::DateTime dayOf2024(int day) {
    // Day 1 is the first of January. Time is zero, so every saved date is midnight.
    return jet::DateTime{bench::daysFromCivil(2024, 1, 1) + day - 1, 0};
}

// --- the exercise ------------------------------------------------------------------------

std::unique_ptr<jet::Database> makeExercise(const std::string& path, long lines) {
    // The WAL and shared-memory files are removed with the database, so no stale sidecar files
    // meet the new one.
    std::filesystem::remove(path);
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
    // The password "bench" must match the one main uses to reopen the file.
    auto db = zorv::createExerciseDatabase(QString::fromStdString(path), QStringLiteral("bench"));
    db->execute("UPDATE Opciones SET EjerFecha1 = #1/1/2024#, EjerFecha2 = #12/31/2024#");
    // The whole bulk load is one transaction.
    db->beginTransaction();
    jet::Prepared account =
        db->prepare("INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES (?, ?, 0)");
    for (int i = 0; i < kAccounts; ++i)
        account.execute(
            {jet::Value::text(accountCode(i)), jet::Value::text("Cuenta " + std::to_string(i))});
    jet::Prepared header = db->prepare("INSERT INTO Asientos (Asiento, Fecha, Detalle, Carga, "
                                       "Modificado, Agrupado, IdAgrupado, Pagado) "
                                       "VALUES (?, ?, 'Asiento cargado', ?, ?, 'N', 0, 0)");
    jet::Prepared line =
        db->prepare("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) "
                    "VALUES (?, ?, ?, 'renglón', ?, ?)");
    // The fixed seed rebuilds the same book for a given --lines value.
    std::mt19937 rng(7);
    long written = 0;
    // Numbering starts at 2. The loop stops only after an entry completes, so the table can exceed
    // the requested line count by up to 9 lines.
    for (std::int64_t number = 2; written < lines; ++number) {
        const Sample s = sample(rng);
        const jet::Value date = jet::Value::date(dayOf2024(s.day));
        header.execute({jet::Value::integer(number), date, date, date});
        // l runs one past the last debit. That extra index uses the last account and credits the
        // total.
        for (std::size_t l = 0; l <= s.debits.size(); ++l, ++written) {
            const bool last = l == s.debits.size();
            line.execute({jet::Value::integer(number), date,
                          jet::Value::text(accountCode(s.accounts[l])),
                          jet::Value::currency({last ? 0 : s.debits[l]}),
                          jet::Value::currency({last ? totalOf(s) : 0})});
        }
    }
    db->commit();
    // main resets the returned connection at once, so the build's connection is closed before the
    // measured one opens.
    return db;
}

// --- the hand-written side ---------------------------------------------------------------

// The store's statements for a new entry, on raw SQLite: BEGIN IMMEDIATE, the next number,
// the header, the lines, the counter, COMMIT.
class RawSaver {
public:
    // The four statements are prepared once and reused across saves, with a reset after each step.
    explicit RawSaver(sqlite3* db)
        : m_db(db)
        , m_max(db, "SELECT max(Asiento) FROM Asientos WHERE Asiento <> 9999999")
        , m_header(
              db,
              "INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle, Carga, Modificado, Agrupado, "
              "IdAgrupado, LCOMP, BCOMP, NCOMP, FCOMP, FVENC, Monto, Pagado, Cuenta, JProd, JCom, "
              "Prod, CodCampo) VALUES (?1, ?2, NULL, 'Asiento de prueba', ?3, ?3, 'N', 0, '', 0, "
              "0, "
              "?2, ?2, 0, 0, '', '', '', '', '')")
        , m_line(db, "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber, "
                     "FCOMP, FVENC, "
                     "Unidad, PreUni, CAMP, IVA, IB) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?2, ?2, 0, 0, "
                     "'', '', '')")
        , m_counter(db, "UPDATE Numeros SET Asiento = ?1") {}

    // Each save is its own IMMEDIATE transaction with its own COMMIT, matching the durable,
    // one-commit-per-save store side.
    void save(const Sample& s) {
        bench::rawExec(m_db, "BEGIN IMMEDIATE");
        m_max.step();
        // On an empty table max() is NULL, which sqlite3_column_int64 reads as 0, so the first
        // number would be 1.
        const std::int64_t number = sqlite3_column_int64(m_max.get(), 0) + 1;
        // The reset ends the read, so the next save's BEGIN IMMEDIATE queries the maximum afresh.
        m_max.reset();
        char date[20], today[20];
        bench::formatStorageDate(dayOf2024(s.day).days, date);
        // "Today" is fixed at day 80 of 2024, the same clock main gives the entry store, so Carga
        // and Modificado match on both sides.
        bench::formatStorageDate(dayOf2024(80).days, today);
        m_header.bindInt(1, number);
        m_header.bindText(2, date);
        m_header.bindText(3, today);
        m_header.step();
        m_header.reset();
        for (std::size_t l = 0; l <= s.debits.size(); ++l) {
            const bool last = l == s.debits.size();
            const std::string account = accountCode(s.accounts[l]);
            m_line.bindInt(1, number);
            m_line.bindText(2, date);
            m_line.bindText(3, account);
            m_line.bindText(4, last ? "contrapartida" : "renglón");
            // Amounts are bound as plain integers in ten-thousandths, the same units as the
            // currency values written by makeExercise.
            m_line.bindInt(5, last ? 0 : s.debits[l]);
            m_line.bindInt(6, last ? totalOf(s) : 0);
            m_line.step();
            m_line.reset();
        }
        // The counter in Numeros is left at the number just used.
        m_counter.bindInt(1, number);
        m_counter.step();
        m_counter.reset();
        bench::rawExec(m_db, "COMMIT");
    }

    // The header and the lines of one entry, in line order; returns the lines read.
    static int load(sqlite3* db, std::int64_t number, bench::Checksum& sum) {
        // Both statements are prepared on every call, so preparation time falls inside each
        // measured raw load.
        bench::RawStatement header(
            db, "SELECT Fecha, TComp, Detalle, Agrupado, IdAgrupado FROM Asientos "
                "WHERE Asiento = ?1");
        bench::RawStatement lines(db,
                                  "SELECT ID, Cuenta, CuenDesc, Debe, Haber FROM Asientos_Items "
                                  "WHERE Asiento = ?1 ORDER BY ID");
        header.bindInt(1, number);
        // When the number does not exist, the header adds nothing and the lines loop adds nothing.
        if (header.step())
            sum.addText(reinterpret_cast<const char*>(sqlite3_column_text(header.get(), 2)));
        lines.bindInt(1, number);
        int count = 0;
        while (lines.step()) {
            sum.addMoney(sqlite3_column_int64(lines.get(), 3));
            ++count;
        }
        return count;
    }

private:
    // This is not owned; it is the handle of the jet::Database opened in main.
    sqlite3* m_db;
    bench::RawStatement m_max, m_header, m_line, m_counter;
};

// --- timing ------------------------------------------------------------------------------

struct Timings {
    // Each measured operation adds one duration in milliseconds.
    std::vector<double> ms;
    void add(Clock::time_point from) {
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - from).count());
    }
    // This sorts in place and takes index floor(p * n), clamped to the last element. With 600
    // samples, p = 0.5 picks index 300 and p = 0.99 picks index 594. An empty set gives 0.
    double percentile(double p) {
        std::sort(ms.begin(), ms.end());
        return ms.empty() ? 0 : ms[std::min(ms.size() - 1, std::size_t(p * double(ms.size())))];
    }
};

void printRow(const char* work, Timings& layer, Timings& raw) {
    // The ratio is the layer median over the raw median, or 0 when the raw median is 0.
    const double m = layer.percentile(0.5), rm = raw.percentile(0.5);
    std::printf("| %-44s | %7.3f | %7.3f | %7.3f | %7.3f | %5.2f |\n", work, m,
                layer.percentile(0.99), rm, raw.percentile(0.99), rm > 0 ? m / rm : 0);
}

Options parse(int argc, char** argv) {
    Options o;
    // Flags are read in pairs. A trailing flag without a value is ignored, and an unknown flag
    // aborts. atol and atoi give 0 for non-numeric text.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--lines"))
            o.lines = std::atol(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--saves"))
            o.saves = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--loads"))
            o.loads = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--work"))
            o.work = argv[i + 1];
        else
            bench::fail(std::string("unknown option ") + argv[i]);
    }
    return o;
}

} // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    std::filesystem::create_directories(o.work);
    const std::string path = o.work + "/entry_bench.mdb";
    auto started = Clock::now();
    makeExercise(path, o.lines).reset();
    std::printf("exercise of %ld lines made in %.1f s\n", o.lines,
                std::chrono::duration<double>(Clock::now() - started).count());

    auto db = jet::Database::open(path, {.password = "bench"});
    // The journal mode of the measured connection is printed alongside the results.
    std::printf("journal: %s\n", db->journalMode().c_str());
    zorv::ScriptedInteraction ui;
    // The store's clock returns day 80, matching the "today" that RawSaver writes.
    zorv::EntryStore store(*db, ui, [] { return dayOf2024(80); });
    // The posting checks entries against the exercise period that makeExercise set in Opciones,
    // which is all of 2024.
    zorv::EntryPosting posting(store, ui, zorv::ExercisePeriod::fromOptions(*db));
    RawSaver raw(db->handle());
    // This seed differs from the build's seed 7, so the saved entries are not copies of existing
    // ones.
    std::mt19937 rng(11);
    Timings saveStore, savePost, saveRaw;
    // Each iteration saves one sample three ways in turn, so changes in the host's load fall on
    // every side. Each iteration adds three entries.
    for (int i = 0; i < o.saves; ++i) {
        const Sample s = sample(rng);
        const auto lines = workLines(s);
        zorv::EntryHeader header{
            0, dayOf2024(s.day), QStringLiteral("Asiento de prueba"), {}, QStringLiteral("N")};
        auto t = Clock::now();
        if (!store.saveEntry(zorv::SaveMode::Add, header, lines).saved()) bench::fail("store save");
        saveStore.add(t);

        zorv::EntryDraft draft;
        // The draft takes its number from the store after the store's own save, so it gets the
        // next free number.
        draft.number = store.nextNumber();
        draft.date = zorv::formatDate(header.date);
        draft.description = header.description;
        t = Clock::now();
        if (posting.post(draft, lines).status != zorv::PostingResult::Status::Done)
            bench::fail("post");
        savePost.add(t);

        t = Clock::now();
        raw.save(s);
        saveRaw.add(t);
    }
    // Every saved and generated entry balances, so the difference printed here should be zero.
    jet::Cursor check = db->query("SELECT Count(*), Sum(Debe) - Sum(Haber) FROM Asientos_Items");
    check.next();
    std::printf("after the saves: %lld lines, debit - credit = %s\n\n",
                (long long)check.value(0).toInt(), check.value(1).toCurrency().toString().c_str());

    const std::int64_t highest = store.nextNumber() - 1;
    Timings loadStore, loadRaw;
    bench::Checksum layerSum, rawSum;
    for (int i = 0; i < o.loads; ++i) {
        // rng % (highest - 1) + 2 picks a number from 2 to highest. With highest = 10, this gives
        // 2 to 10, the range makeExercise and the saves numbered.
        const std::int64_t number = 2 + std::int64_t(rng() % std::uint64_t(highest - 1));
        auto t = Clock::now();
        // Only the store call is timed. The checksum work below stays outside the measurement.
        const auto entry = store.loadEntry(number);
        loadStore.add(t);
        // A missing entry adds nothing, as on the raw side.
        if (entry) layerSum.addText(entry->description.toStdString());
        for (const auto& line : entry ? entry->lines : std::vector<zorv::StoredLine>{})
            layerSum.addMoney(line.debit.units);
        t = Clock::now();
        // The raw side loads the same number, so the two checksums cover identical entries.
        RawSaver::load(db->handle(), number, rawSum);
        loadRaw.add(t);
    }

    std::printf("| %-44s | %7s | %7s | %7s | %7s | %5s |\n", "work (ms)", "median", "p99",
                "raw med", "raw p99", "ratio");
    // The separator row is 46 dashes wide, matching the padded first column.
    std::printf("|%s|---|---|---|---|---|\n", std::string(46, '-').c_str());
    printRow("save, EntryStore::saveEntry (4-10 lines)", saveStore, saveRaw);
    printRow("save, editor sequence (EntryPosting::post)", savePost, saveRaw);
    printRow("load an entry by number (EntryStore::loadEntry)", loadStore, loadRaw);
    // The loads are compared on description and line debits only, accumulated over all the random
    // picks.
    std::printf("\nloads read the same values on both sides: %s\n",
                layerSum.value() == rawSum.value() ? "yes" : "NO");
    return 0;
}
