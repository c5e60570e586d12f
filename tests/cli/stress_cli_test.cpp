// Two and four processes saving one entry per zorv-cli call into one exercise while a report
// loop reads it, in both storage modes: no failure but the told number collisions, every
// entry saved once. A small run of bench/stress_entry_add.sh, which takes larger counts.
#include "support/sql_script.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {

TEST(StressCli, WritersAndAReportLoopMeetOnlyToldCollisions) {
    zorv::test::TempDir dir;
    const std::string output = dir.file("stress.txt");
    const std::string command = "bash '" ZORV_SOURCE_DIR
                                "/bench/stress_entry_add.sh' '" ZORV_CLI_PATH
                                "' --entries 8 --work '" +
                                dir.path().string() + "' >'" + output + "' 2>&1";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << zorv::test::readFile(output);
}

} // namespace
