// Running the zorv-cli program from the command-line tests: its exit status and what it
// wrote, with ZORV_DB_PASSWORD unset so that the default password is the one in force.
#pragma once

#include "support/sql_script.h"
#include "support/temp_dir.h"

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace zorv::test {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs zorv-cli with `args` (already quoted for the shell); its output goes through files
// of `dir`.
inline CliRun runCli(const TempDir& dir, const std::string& args) {
    const std::string out = dir.file("out.txt"), err = dir.file("err.txt");
    const std::string command =
        "env -u ZORV_DB_PASSWORD '" ZORV_CLI_PATH "' " + args + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(out), readFile(err)};
}

// The same, with the output split into its lines.
struct CliLinesRun {
    int status = -1;
    std::vector<std::string> out;
    std::string err;
};

inline CliLinesRun runCliLines(const TempDir& dir, const std::string& args) {
    const CliRun run = runCli(dir, args);
    CliLinesRun result{run.status, {}, run.err};
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);)
        result.out.push_back(line);
    return result;
}

} // namespace zorv::test
