// The schema upgrade run once at start-up: 28 steps that bring an older exercise database
// to the current structure, each a structural test and the statements it calls for.
#pragma once

#include "core/common/interaction.h"
#include "jet/database.h"
#include "jet/error.h"

#include <optional>
#include <string>
#include <vector>

namespace zorv {

// What a step asks before it changes anything. Its statements run only when the answer
// is yes.
struct UpgradeTest {
    enum class Kind {
        ColumnSizeIs,  // the size of table.column is exactly `size` (an error if missing)
        ColumnMissing, // table has no column `column`
        TableMissing,  // there is no table `table`
    };
    Kind kind;
    std::string table;
    std::string column; // empty for TableMissing
    int size = 0;       // ColumnSizeIs only
};

struct UpgradeStep {
    int number; // 1 to 28, as the steps have always been numbered
    UpgradeTest test;
    std::vector<std::string> statements; // Jet SQL, run one after the other
};

// The steps in the order they run.
const std::vector<UpgradeStep>& schemaUpgradeSteps();

struct UpgradeFailure {
    int step;
    std::string statement; // the statement that failed; empty when the test did
    jet::Error error;
};

struct UpgradeResult {
    std::vector<int> stepsApplied;     // the steps whose test called for their statements
    std::vector<std::string> executed; // every statement that ran to completion, in order
    std::optional<UpgradeFailure> failure;
    bool ok() const { return !failure; }
};

// Runs the steps on `db`, outside any transaction, each test then its statements. On an
// up-to-date database it executes nothing. The first test or statement that fails ends the
// upgrade: the pointer returns to normal and a warning box shows the engine's description
// of the error, nothing else; the later steps are left for the next start. What earlier
// statements did stays done (a widening step can leave its temporary column behind, and
// then fails at its first statement on every later run, with the engine's message).
// The pointer shows busy while the steps run. Nothing is thrown for database errors.
UpgradeResult upgradeSchema(jet::Database& db, Interaction& ui);

} // namespace zorv
