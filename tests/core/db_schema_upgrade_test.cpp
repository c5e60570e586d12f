// The schema upgrade on real files: nothing to do on a fresh exercise; an older exercise
// reaches exactly the current structure with its rows; the steps that must not fire do
// not; and the first failure stops it with one warning, the next run starting over.
#include "core/common/scripted_interaction.h"
#include "core/db/exercise_preparation.h"
#include "core/db/schema_upgrade.h"
#include "core/db/structural_tests.h"
#include "db_fixtures.h"
#include "jet/definitions.h"
#include "jet/text.h"
#include "printers.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

namespace zorv {
namespace {

using Kind = ScriptedInteraction::Kind;
using test::column;
using test::OldExercise;
using test::structureOf;

std::vector<int> stepsExcept(std::initializer_list<int> skipped) {
    std::vector<int> steps;
    for (int n = 1; n <= 29; ++n)
        if (std::find(skipped.begin(), skipped.end(), n) == skipped.end()) steps.push_back(n);
    return steps;
}

std::string typeOf(jet::Database& db, const char* table, const char* name) {
    for (const auto& f : jet::tableFields(db, table))
        if (jet::equalsIgnoreCase(f.name, name))
            return std::string(jet::typeName(f.type)) + "(" + std::to_string(f.size) + ")";
    return "missing";
}

TEST(SchemaUpgradeSteps, AreTheTwentyNineInOrder) {
    const auto& steps = schemaUpgradeSteps();
    ASSERT_EQ(steps.size(), 29u);
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i].number, int(i) + 1);
    EXPECT_EQ(steps[0].statements[2], "ALTER TABLE Asientos_ITems DROP COLUMN CuenDesc");
    EXPECT_EQ(steps[9].statements,
              (std::vector<std::string>{"ALTER TABLE Opciones ADD COLUMN CtaCaja TEXT(8)",
                                        "UPDATE Opciones SET CtaCaja = ''"}));
    EXPECT_EQ(steps[19].test.column, "CtaMonedaExt");
}

TEST(SchemaUpgrade, LeavesAFreshExerciseUntouched) {
    test::TempDir dir;
    auto db = test::freshExercise(dir);
    const auto before = structureOf(*db);
    ScriptedInteraction ui;
    const UpgradeResult result = upgradeSchema(*db, ui);
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(result.stepsApplied.empty());
    EXPECT_TRUE(result.executed.empty());
    EXPECT_TRUE(ui.eventsOf(Kind::Message).empty());
    EXPECT_FALSE(ui.busy());
    EXPECT_EQ(structureOf(*db), before);
}

// Start-up order: the preparation, then the upgrade.
TEST(SchemaUpgrade, BringsAnOlderExerciseToTheCurrentStructureKeepingItsRows) {
    test::TempDir dir;
    auto old = OldExercise{}.build(dir);
    ScriptedInteraction ui;
    ASSERT_TRUE(
        prepareExercise(*old, {.password = QString::fromStdString(test::fixturePassword())}, ui)
            .completed());
    const UpgradeResult result = upgradeSchema(*old, ui);
    ASSERT_TRUE(result.ok()) << result.failure->error.description();
    EXPECT_EQ(result.stepsApplied, stepsExcept({22}));
    EXPECT_EQ(result.executed.size(), 54u);
    EXPECT_TRUE(ui.eventsOf(Kind::Message).empty());

    auto current = test::freshExercise(dir);
    EXPECT_EQ(structureOf(*old), structureOf(*current));
    EXPECT_EQ(test::storedQueriesOf(*old), test::storedQueriesOf(*current));
    EXPECT_EQ(typeOf(*old, "EstadoResultados", "Posicion"), "Long(4)");

    EXPECT_EQ(column(*old, "SELECT Detalle FROM Asientos"),
              std::vector<std::string>{test::kOldEntryDetail});
    EXPECT_EQ(column(*old, "SELECT ID & ' ' & CuenDesc FROM Asientos_Items ORDER BY ID"),
              (std::vector<std::string>{std::string("1 ") + test::kOldLine1,
                                        std::string("2 ") + test::kOldLine2}));
    EXPECT_EQ(column(*old, "SELECT CUIT & '|' & ZorvPath & '|' & Empresa & '|' & Sucursal & '|' "
                           "& CtaCaja & '|' & CtaMonedaExt FROM Opciones"),
              std::vector<std::string>{"30-12345678-9||0|0||"});
    EXPECT_EQ(column(*old, "SELECT Tipo FROM PlanCuentas"), std::vector<std::string>{"0"});
    EXPECT_EQ(column(*old, "SELECT IIf(IsNull(Agrupado) And IsNull(IdAgrupado), 'Null', '?') "
                           "FROM Asientos"),
              std::vector<std::string>{"Null"});

    ScriptedInteraction again;
    EXPECT_TRUE(upgradeSchema(*old, again).executed.empty());
}

struct ShapeCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> edits; // on the older script
    std::vector<std::string> after;                         // statements after it
    std::vector<int> stepsApplied;
    const char* table;
    const char* columnName;
    const char* expectedType;
};

class SchemaUpgradeShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(SchemaUpgradeShapes, FireOnlyTheStepsTheFileNeeds) {
    const ShapeCase& c = GetParam();
    test::TempDir dir;
    OldExercise builder;
    for (const auto& [from, to] : c.edits)
        builder.edit(from, to);
    for (const auto& sql : c.after)
        builder.then(sql);
    auto db = builder.build(dir);
    ScriptedInteraction ui;
    const UpgradeResult result = upgradeSchema(*db, ui);
    ASSERT_TRUE(result.ok()) << result.failure->error.description();
    EXPECT_EQ(result.stepsApplied, c.stepsApplied);
    EXPECT_EQ(typeOf(*db, c.table, c.columnName), c.expectedType);
    ScriptedInteraction again;
    EXPECT_TRUE(upgradeSchema(*db, again).executed.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchemaUpgradeShapes,
    testing::Values(
        ShapeCase{"LineDescriptionOf40IsNotWidened",
                  {{"CuenDesc TEXT(30)", "CuenDesc TEXT(40)"}},
                  {},
                  stepsExcept({1, 22}),
                  "Asientos_Items",
                  "CuenDesc",
                  "Text(40)"},
        ShapeCase{"EntryDetailOf30IsWidenedTo100",
                  {},
                  {},
                  stepsExcept({22}),
                  "Asientos",
                  "Detalle",
                  "Text(100)"},
        ShapeCase{"DesignTableMadeByStep8KeepsPositionAsLong",
                  {},
                  {},
                  stepsExcept({22}),
                  "EstadoResultados",
                  "Posicion",
                  "Long(4)"},
        ShapeCase{"OlderDesignTableWithoutPositionGetsItAsInteger",
                  {},
                  {"CREATE TABLE EstadoResultados (CodConcepto LONG CONSTRAINT PrimaryKey "
                   "PRIMARY KEY, NombreConcepto TEXT(100), TipoConcepto INTEGER, Operacion "
                   "TEXT(1))"},
                  stepsExcept({8}),
                  "EstadoResultados",
                  "Posicion",
                  "Integer(2)"},
        ShapeCase{"ColumnsInAnotherCaseCount",
                  {{"CodPostal TEXT(10)", "CodPostal TEXT(10), ZORVPATH TEXT(255), empresa LONG"}},
                  {},
                  stepsExcept({5, 6, 22}),
                  "Opciones",
                  "ZorvPath",
                  "Text(255)"}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// The failure as the user sees it: the pointer back to normal, then one warning that
// holds the engine's description and nothing else.
void expectOneWarning(const ScriptedInteraction& ui, const UpgradeResult& result) {
    const auto messages = ui.eventsOf(Kind::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, Icon::Warning);
    EXPECT_EQ(messages[0].text, QString::fromStdString(result.failure->error.description()));
    EXPECT_FALSE(messages[0].text.isEmpty());
    const auto& events = ui.events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2].kind, Kind::Busy);
    EXPECT_FALSE(events[events.size() - 2].busy);
}

struct FailureCase {
    const char* name;
    std::vector<std::string> after; // what makes the old file fail
    int step;
    const char* statement; // "" when the test fails
    int error;
};

class SchemaUpgradeFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(SchemaUpgradeFailures, StopAtTheFirstFailureWithOneWarningEveryRun) {
    const FailureCase& c = GetParam();
    test::TempDir dir;
    OldExercise builder;
    for (const auto& sql : c.after)
        builder.then(sql);
    auto db = builder.build(dir);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        ScriptedInteraction ui;
        const UpgradeResult result = upgradeSchema(*db, ui);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.failure->step, c.step);
        EXPECT_EQ(result.failure->statement, c.statement);
        EXPECT_EQ(result.failure->error.number(), c.error);
        EXPECT_TRUE(result.executed.empty());
        expectOneWarning(ui, result);
        EXPECT_FALSE(hasColumn(*db, "PlanCuentas", "Tipo")) << "a later step ran";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchemaUpgradeFailures,
    testing::Values(FailureCase{"SizeOfAMissingColumn",
                                {"ALTER TABLE Asientos_Items DROP COLUMN CuenDesc"},
                                1,
                                "",
                                jet::kErrNoSuchField}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// --- interrupted widening steps ----------------------------------------------------------

struct InterruptCase {
    int step;    // 1 (CuenDesc) or 3 (Detalle)
    int stopped; // statements an older version ran before it was stopped
};

class SchemaUpgradeInterrupted : public testing::TestWithParam<InterruptCase> {};

// Older versions ran the statements outside a transaction: a file stopped between any two
// of them opens again, finishes the upgrade and keeps every text.
TEST_P(SchemaUpgradeInterrupted, FinishesOnTheNextOpenKeepingEveryText) {
    const InterruptCase& c = GetParam();
    test::TempDir dir;
    auto db = OldExercise{}.build(dir);
    const std::string path = db->path();
    const UpgradeStep& step = schemaUpgradeSteps()[std::size_t(c.step - 1)];
    for (int i = 0; i < c.stopped; ++i)
        db->execute(step.statements[std::size_t(i)]);
    db.reset();
    db = jet::Database::open(path, {.password = test::fixturePassword()});
    ScriptedInteraction ui;
    const UpgradeResult result = upgradeSchema(*db, ui);
    ASSERT_TRUE(result.ok()) << result.failure->error.description();
    EXPECT_TRUE(ui.eventsOf(Kind::Message).empty());
    EXPECT_EQ(typeOf(*db, "Asientos_Items", "CuenDesc"), "Text(50)");
    EXPECT_EQ(typeOf(*db, "Asientos", "Detalle"), "Text(100)");
    EXPECT_EQ(typeOf(*db, "Asientos_Items", "CuenDescX"), "missing");
    EXPECT_EQ(typeOf(*db, "Asientos", "Detalle2"), "missing");
    EXPECT_EQ(column(*db, "SELECT CuenDesc FROM Asientos_Items ORDER BY ID"),
              (std::vector<std::string>{test::kOldLine1, test::kOldLine2}));
    EXPECT_EQ(column(*db, "SELECT Detalle FROM Asientos"),
              std::vector<std::string>{test::kOldEntryDetail});
    EXPECT_TRUE(upgradeSchema(*db, ui).executed.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SchemaUpgradeInterrupted,
                         testing::Values(InterruptCase{1, 1}, InterruptCase{1, 2},
                                         InterruptCase{1, 3}, InterruptCase{1, 4},
                                         InterruptCase{1, 5}, InterruptCase{3, 1},
                                         InterruptCase{3, 2}, InterruptCase{3, 3},
                                         InterruptCase{3, 4}, InterruptCase{3, 5}),
                         [](const auto& info) {
                             return "Step" + std::to_string(info.param.step) + "After" +
                                    std::to_string(info.param.stopped);
                         });

// A statement that fails halfway through a step undoes the step's earlier statements:
// no temporary column is left, the texts stay, and the next run fails the same way.
TEST(SchemaUpgradeAtomic, AStepThatFailsHalfwayLeavesTheFileAsItWas) {
    test::TempDir dir;
    auto db =
        OldExercise{}.then("CREATE INDEX Descripcion ON Asientos_Items (CuenDesc)").build(dir);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        ScriptedInteraction ui;
        const UpgradeResult result = upgradeSchema(*db, ui);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.failure->step, 1);
        EXPECT_EQ(result.failure->statement, schemaUpgradeSteps()[0].statements[2]);
        EXPECT_TRUE(result.executed.empty());
        EXPECT_EQ(typeOf(*db, "Asientos_Items", "CuenDescX"), "missing");
        EXPECT_EQ(typeOf(*db, "Asientos_Items", "CuenDesc"), "Text(30)");
        EXPECT_EQ(column(*db, "SELECT CuenDesc FROM Asientos_Items"), // no ID before step 4
                  (std::vector<std::string>{test::kOldLine1, test::kOldLine2}));
    }
}

// Another user writing to the file keeps every structural change out; once they are done
// the next start completes the upgrade.
TEST(SchemaUpgradeLocked, StopsWhileAnotherHandleWritesAndCompletesAfterwards) {
    test::TempDir dir;
    auto db = OldExercise{}.build(dir);
    sqlite3_busy_timeout(db->handle(), 50); // the 5 s of the real rule make no better test
    auto other = jet::Database::open(db->path(), {.password = test::fixturePassword()});
    other->beginTransaction();
    other->execute("UPDATE PlanCuentas SET Nombre = 'Caja chica' WHERE Numero = '1101'");

    ScriptedInteraction ui;
    const UpgradeResult blocked = upgradeSchema(*db, ui);
    ASSERT_FALSE(blocked.ok());
    EXPECT_EQ(blocked.failure->step, 1);
    EXPECT_EQ(blocked.failure->statement, schemaUpgradeSteps()[0].statements[0]);
    EXPECT_TRUE(blocked.failure->error.number() == jet::kErrTableLocked ||
                blocked.failure->error.number() == jet::kErrCouldNotLock)
        << blocked.failure->error.number();
    expectOneWarning(ui, blocked);
    EXPECT_EQ(jet::columnSize(*db, "Asientos_Items", "CuenDesc"), 30);

    other->commit();
    other.reset();
    ScriptedInteraction next;
    const UpgradeResult done = upgradeSchema(*db, next);
    ASSERT_TRUE(done.ok()) << done.failure->error.description();
    EXPECT_EQ(done.stepsApplied, stepsExcept({22}));
    EXPECT_TRUE(next.eventsOf(Kind::Message).empty());
    EXPECT_EQ(column(*db, "SELECT Nombre FROM PlanCuentas"),
              std::vector<std::string>{"Caja chica"});
}

} // namespace
} // namespace zorv
