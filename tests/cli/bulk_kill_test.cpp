// zorv-cli killed with SIGKILL at random moments while it generates grouping entries month by
// month, deletes a range of entries or renumbers a range of accounts: afterwards the book
// check finds nothing, and every entry is either as it was before the run or as a whole run
// leaves it (per month for the generation, which saves one grouping entry at a time).
#include "bulk_book.h"
#include "core/journal/book_check.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

namespace zorv::test {
namespace {

constexpr int kKills = 100;

// The rows a run may change, dated in `month` (1-12), or all of them for month 0.
std::vector<std::string> stateOf(jet::Database& db, int month) {
    const std::string where = month ? " AND Month(a.Fecha) = " + std::to_string(month) : "";
    std::vector<std::string> state =
        rows(db, "SELECT a.Asiento, a.Fecha, a.TComp, a.Agrupado, a.IdAgrupado, i.Cuenta, i.Debe, "
                 "i.Haber FROM Asientos a, Asientos_Items i WHERE a.Asiento = i.Asiento" +
                     where + " ORDER BY a.Asiento, i.ID");
    if (month == 0)
        for (const char* sql : {"SELECT Codigo, Cuenta, DH FROM Modelos ORDER BY 1, 2, 3",
                                "SELECT CodConcepto, Subcuenta FROM EstadoResultados_Items "
                                "ORDER BY 1, 2"})
            for (std::string& row : rows(db, sql))
                state.push_back(std::move(row));
    return state;
}

// Every part's state: the whole book as one part, or its twelve months.
using States = std::vector<std::vector<std::string>>;

States statesOf(jet::Database& db, bool monthly) {
    States states;
    for (int month = monthly ? 1 : 0; month <= (monthly ? 12 : 0); ++month)
        states.push_back(stateOf(db, month));
    return states;
}

States statesOf(const std::string& path, bool monthly) {
    return statesOf(*openBook(path), monthly);
}

void removeBook(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(path + suffix);
    std::filesystem::remove(std::filesystem::path(path).replace_extension(".ldb"));
}

struct KillCase {
    const char* name;
    const char* args; // after zorv-cli, without --db
    bool monthly;     // each month a transaction of its own
};

class KilledBulkOperation : public testing::TestWithParam<KillCase> {};

TEST_P(KilledBulkOperation, LeavesEveryPartWhollyOldOrWhollyNew) {
    const KillCase& c = GetParam();
    TempDir dir;
    const std::string pristine = dir.file("Pristine.mdb");
    writeBulkBook(dir, pristine, 4);
    const States before = statesOf(pristine, c.monthly);

    // A whole run, timed, gives the new state and the span the kills fall in.
    const std::string done = dir.file("Done.mdb");
    std::filesystem::copy_file(pristine, done);
    const auto started = std::chrono::steady_clock::now();
    const CliRun whole = runCli(dir, std::string(c.args) + " --db '" + done + "'");
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    ASSERT_EQ(whole.status, 0) << whole.err;
    const States after = statesOf(done, c.monthly);
    ASSERT_NE(after, before);

    std::mt19937 random(20240229);
    // Half a span more than the timed run: on a loaded machine the killed runs take longer
    // than it did, and some kills must still fall after the work (seen: none at all).
    std::uniform_int_distribution<long> delay(0, long(span.count()) * 3 / 2);
    int untouched = 0, finished = 0, between = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const std::string work = dir.file("Work.mdb");
        removeBook(work);
        std::filesystem::copy_file(pristine, work);
        const CliProcess run = startProgram(
            dir, "/bin/sh",
            {"sh", "-c",
             "exec '" ZORV_CLI_PATH "' " + std::string(c.args) + " --db '" + work + "'"},
            {}, "run");
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(run.pid, SIGKILL);
        finishCli(run);

        auto db = openBook(work); // recovers the journal or the WAL
        const auto problems = checkBook(*db);
        ASSERT_TRUE(problems.empty())
            << c.name << ", kill " << kill << ": " << problemText(problems.front()).toStdString();
        const States now = statesOf(*db, c.monthly);
        db.reset();
        for (std::size_t part = 0; part < now.size(); ++part)
            ASSERT_TRUE(now[part] == before[part] || now[part] == after[part])
                << c.name << ", kill " << kill << ", part " << part << " is half done";
        untouched += now == before;
        finished += now == after;
        between += now != before && now != after;
    }
    // The kills fell before, during and after the work (between: some months done).
    EXPECT_GT(untouched, 0) << c.name;
    EXPECT_GT(finished, 0) << c.name;
    if (c.monthly) {
        EXPECT_GT(between, 0) << c.name;
    }
    RecordProperty("untouched", untouched);
    RecordProperty("finished", finished);
    RecordProperty("between", between);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, KilledBulkOperation,
    testing::Values(KillCase{"MonthlyGrouping", "group generate --monthly", true},
                    KillCase{"BulkDeletion",
                             "entry delete --desde 01/02/2024 --hasta 30/11/2024 --from 5 "
                             "--to 50 --yes",
                             false},
                    KillCase{"Renumbering", "account renumber --from 1 --to 2 --into 3 --yes",
                             false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorv::test
