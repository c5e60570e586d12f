// Running the zorv-cli program from the tests: its exit status and what it wrote, with
// ZORV_DB_PASSWORD and ZORV_HOME unset unless a test sets them, so that the default
// password and the --home given are the ones in force. The one runner every test uses.
#pragma once

#include "core/common/user_settings.h"
#include "support/sql_script.h"
#include "support/temp_dir.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#ifndef ZORV_CLI_PATH
#error "ZORV_CLI_PATH names the zorv-cli program under test (see tests/CMakeLists.txt)"
#endif

extern char** environ;

namespace zorv::test {

// The database password zorv-cli uses when none is given: the setting's default.
inline std::string defaultPassword() {
    return UserSettings::defaultDatabasePassword().toStdString();
}

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// What a run may add: environment variables and the text of its standard input.
struct CliInput {
    std::map<std::string, std::string> env;
    std::string stdinText;
};

// A zorv-cli started and not yet waited for (two at once for the concurrency tests).
struct CliProcess {
    pid_t pid = -1;
    std::string outPath, errPath;
};

namespace detail {

inline std::vector<std::string> childEnvironment(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view v(*e);
        if (v.rfind("ZORV_DB_PASSWORD=", 0) != 0 && v.rfind("ZORV_HOME=", 0) != 0)
            env.emplace_back(v);
    }
    for (const auto& [name, value] : extra)
        env.push_back(name + "=" + value);
    return env;
}

inline std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

} // namespace detail

// Starts `program` with `argv` (argv[0] included), no shell between; standard input from
// `input.stdinText`, standard output and error to files of `dir` named after `tag`.
inline CliProcess startProgram(const TempDir& dir, const std::string& program,
                               std::vector<std::string> argv, const CliInput& input = {},
                               const std::string& tag = "cli") {
    CliProcess p{-1, dir.file(tag + ".out"), dir.file(tag + ".err")};
    const std::string inPath = dir.file(tag + ".in");
    std::ofstream(inPath, std::ios::binary) << input.stdinText;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, p.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, p.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> env = detail::childEnvironment(input.env);
    auto args = detail::pointers(argv);
    auto envp = detail::pointers(env);
    if (posix_spawn(&p.pid, program.c_str(), &actions, nullptr, args.data(), envp.data()) != 0)
        p.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return p;
}

// Starts zorv-cli with `args` (after the program's name).
inline CliProcess startCli(const TempDir& dir, std::vector<std::string> args,
                           const CliInput& input = {}, const std::string& tag = "cli") {
    args.insert(args.begin(), ZORV_CLI_PATH);
    return startProgram(dir, ZORV_CLI_PATH, std::move(args), input, tag);
}

// Waits for a started run; status -1 when it did not start or did not exit normally.
inline CliRun finishCli(const CliProcess& p) {
    CliRun r;
    if (p.pid < 0) return r;
    int raw = 0;
    waitpid(p.pid, &raw, 0);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readFile(p.outPath);
    r.err = readFile(p.errPath);
    return r;
}

// Runs zorv-cli with `args`, each passed as it is.
inline CliRun runCli(const TempDir& dir, const std::vector<std::string>& args,
                     const CliInput& input = {}) {
    return finishCli(startCli(dir, args, input));
}

// Runs zorv-cli with `args` written as for the shell (quoted where needed).
inline CliRun runCli(const TempDir& dir, const std::string& args, const CliInput& input = {}) {
    return finishCli(
        startProgram(dir, "/bin/sh", {"sh", "-c", "exec '" ZORV_CLI_PATH "' " + args}, input));
}

// The same, with the output split into its lines.
struct CliLinesRun {
    int status = -1;
    std::vector<std::string> out;
    std::string err;
};

inline CliLinesRun runCliLines(const TempDir& dir, const std::string& args,
                               const CliInput& input = {}) {
    const CliRun run = runCli(dir, args, input);
    CliLinesRun result{run.status, {}, run.err};
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);)
        result.out.push_back(line);
    return result;
}

} // namespace zorv::test
