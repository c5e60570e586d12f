// The SQL console: statements a user writes, run as they are on a database (zorv-cli sql).
// Its rows are handed out one at a time, so neither a long result nor a long script is
// ever held whole; a script runs in one transaction that a failure undoes entirely.
#pragma once

#include "core/common/values.h"
#include "core/journal/book_check.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace jet {
class Database;
}

namespace zorv {

// Where a statement's result goes: a query's column names then its rows, or the count of
// rows an action changed; finished() once the statement is complete.
class SqlConsoleOutput {
public:
    virtual ~SqlConsoleOutput() = default;
    virtual void columns(const std::vector<std::string>& names) = 0;
    virtual void row(const std::vector<jet::Value>& values) = 0;
    virtual void changed(std::int64_t rows) = 0;
    virtual void finished() = 0;
};

// What an action statement would break in the book: problems checkBook finds after it that
// it did not find before.
using BrokenBook = std::vector<BookProblem>;
// Asked when a statement would break the book: true keeps the change, false undoes it.
using KeepDespite = std::function<bool(const BrokenBook& broken)>;

// The outcome of a checked action: rows changed, whether it was kept, what it broke.
struct CheckedAction {
    std::int64_t changed = 0;
    bool kept = true;
    BrokenBook broken;
};

class SqlConsole {
public:
    // `db` must outlive the console.
    explicit SqlConsole(jet::Database& db)
        : m_db(db) {}

    // Runs one statement. Throws jet::Error; a transaction the failure leaves open is
    // rolled back first.
    void run(const std::string& sql, SqlConsoleOutput& out);

    // Runs the statements `next` gives, each as it comes, until it gives nothing, in one
    // transaction. The first failure (of a statement, or one `next` throws) rolls back
    // everything and is thrown.
    // Runs one statement as the console window does. A query goes to `out` as run() sends
    // it. An action runs in a transaction and, before it is committed, the book is
    // checked (checkBook): when the statement leaves problems that were not there before,
    // `keep` decides between commit and rollback. `out` hears of the change only when it
    // is kept. Throws jet::Error, after rolling back.
    CheckedAction runChecked(const std::string& sql, SqlConsoleOutput& out,
                             const KeepDespite& keep);

    using NextStatement = std::function<std::optional<std::string>()>;
    void runScript(const NextStatement& next, SqlConsoleOutput& out);

private:
    void runOne(const std::string& sql, SqlConsoleOutput& out);
    void rollbackAll();

    jet::Database& m_db;
};

} // namespace zorv
