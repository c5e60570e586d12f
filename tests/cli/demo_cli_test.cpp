// zorv-cli demo end to end on a fresh program folder: the demo company is made from the
// shipped files, the book check finds nothing, its Libro Mayor and trial balance are
// written with real rows, and a second run does not replace it.
#include "cli_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using zorv::test::CliRun;
using zorv::test::runCli;

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int lineCount(const std::string& text) {
    return int(std::count(text.begin(), text.end(), '\n'));
}

TEST(CliDemo, MakesACompanyWithRealBooks) {
    zorv::test::TempDir dir;
    const std::string home = " --home '" + dir.path().string() + "'";
    const std::string exercise = " --exercise DistribuidoraDemo2024" + home;

    const CliRun made = runCli(dir, "demo" + home);
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_NE(made.out.find("DistribuidoraDemo2024"), std::string::npos) << made.out;

    const CliRun checked = runCli(dir, "check" + exercise);
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;

    const std::string ledger = dir.file("mayor.txt");
    const CliRun mayor =
        runCli(dir, "report mayor" + exercise + " --format txt --out '" + ledger + "'");
    ASSERT_EQ(mayor.status, 0) << mayor.err;
    const std::string rows = readFile(ledger);
    EXPECT_GT(lineCount(rows), 400) << rows.substr(0, 2000);
    EXPECT_NE(rows.find("Mercader"), std::string::npos);
    // The legal book is headed by the company, not by the exercise's file name.
    EXPECT_NE(rows.find("Distribuidora Demo S.R.L. - C.U.I.T. 30-71234567-1"), std::string::npos);

    const std::string trial = dir.file("sumas.txt");
    const CliRun sums =
        runCli(dir, "report sumas" + exercise + " --format txt --out '" + trial + "'");
    ASSERT_EQ(sums.status, 0) << sums.err;
    EXPECT_GT(lineCount(readFile(trial)), 40);

    const CliRun again = runCli(dir, "demo" + home);
    EXPECT_EQ(again.status, 2);
    EXPECT_NE(again.err.find("DistribuidoraDemo2024"), std::string::npos) << again.err;
}

} // namespace
