// The schema upgrade run once at start-up: 29 steps that bring an older exercise database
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

// A step that widens a text column by copying it through a temporary column: what a run
// interrupted by an older version (which ran the statements outside a transaction) left
// behind can be finished from the temporary column, which holds the texts.
struct Widening {
    std::string table, column, temporary;
    int size = 0; // the new size
};

struct UpgradeStep {
    int number; // 1 to 29, as the steps have always been numbered (29: RazonSocial)
    UpgradeTest test;
    std::vector<std::string> statements; // Jet SQL, run one after the other
    std::optional<Widening> widening;    // steps 1 and 3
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

// Runs the steps on `db`, each test then its statements. On an up-to-date database it
// executes nothing and takes no write lock. A step whose test calls for it runs in one
// transaction (the test asked again inside it), so an interrupted or failed step leaves
// the file as it was before the step. A widening step first finishes what an older,
// non-transactional run left behind (the temporary column: its texts go back into the
// column, then it is dropped), so such a file completes the upgrade losing no text.
// The first test or statement that fails ends the upgrade: the pointer returns to normal
// and a warning box shows the engine's description of the error, nothing else; the later
// steps are left for the next start. A transaction that cannot start (another user
// writing) fails as the step's first statement. `executed` lists only the statements of
// committed steps. The pointer shows busy while the steps run. Nothing is thrown for
// database errors.
UpgradeResult upgradeSchema(jet::Database& db, Interaction& ui);

} // namespace zorv
