// `zorv-cli sql`: runs one Jet SQL statement, or a script of them in one transaction, on a
// database file, printing rows as tab-separated text and action results as row counts.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace zorv::cli {

struct SqlOptions {
    std::string database;
    std::string password;
    bool create = false;
    std::string statement;             // one statement, or
    std::optional<std::string> script; // the file of a script
};

// Reads the command's arguments. The password is --password, else the environment
// variable ZORV_DB_PASSWORD, else the default database password. Returns nothing (and
// writes the reason to `err`) when the arguments are not usable.
std::optional<SqlOptions> parseSqlArguments(const std::vector<std::string>& args,
                                            std::ostream& err);

// Opens (or creates) the database and runs the statement or script. Errors are written to
// `err` as "Error <number>: <description>" and give exit status 2; a failed statement
// changes nothing, and a database created for the run is removed again.
int runSql(const SqlOptions& options, std::ostream& out, std::ostream& err);

} // namespace zorv::cli
