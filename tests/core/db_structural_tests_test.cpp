// The structural tests on a fresh exercise: names without case (accents included), the
// answers for missing tables and columns, sizes, and a change made through another handle.
#include "core/db/structural_tests.h"
#include "db_fixtures.h"
#include "jet/error.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

struct ExistsCase {
    const char* name;
    const char* table;
    const char* column; // nullptr: the table test
    bool expected;
};

class StructuralTests : public testing::TestWithParam<ExistsCase> {
protected:
    static void SetUpTestSuite() {
        s_dir = new test::TempDir;
        s_db = test::freshExercise(*s_dir).release();
    }
    static void TearDownTestSuite() {
        delete s_db;
        delete s_dir;
    }
    static inline test::TempDir* s_dir = nullptr;
    static inline jet::Database* s_db = nullptr;
};

TEST_P(StructuralTests, AnswersWithoutRegardToCase) {
    const ExistsCase& c = GetParam();
    if (c.column)
        EXPECT_EQ(hasColumn(*s_db, c.table, c.column), c.expected);
    else
        EXPECT_EQ(hasTable(*s_db, c.table), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, StructuralTests,
    testing::Values(ExistsCase{"ColumnAsWritten", "Asientos", "Modificado", true},
                    ExistsCase{"UpperCaseColumnForMixedCase", "PlanCuentas", "Imputable", true},
                    ExistsCase{"AnyCaseOfBoth", "asientos_ITEMS", "cuendesc", true},
                    ExistsCase{"MissingColumn", "Asientos", "Detalle2", false},
                    ExistsCase{"ColumnOfMissingTable", "Parametros", "Codigo", false},
                    ExistsCase{"EmptyColumnName", "Asientos", "", false},
                    ExistsCase{"Table", "EstadoResultados", nullptr, true},
                    ExistsCase{"TableWithAccentedLetterInOtherCase", "DISEÑOASIENTOS", nullptr,
                               true},
                    ExistsCase{"MissingTable", "DefComp", nullptr, false},
                    ExistsCase{"StoredQueryIsNoTable", "qrySaldoCuenta", nullptr, false},
                    ExistsCase{"LayerTableIsNoTable", "zorv_querydefs", nullptr, false}),
    [](const testing::TestParamInfo<ExistsCase>& info) { return std::string(info.param.name); });

struct SizeCase {
    const char* table;
    const char* column;
    int expected; // 0: an error is expected
    int error;
};

TEST(StructuralTestsSize, IsTheDefinedSizeAndAnErrorWhenMissing) {
    test::TempDir dir;
    auto db = test::freshExercise(dir);
    const SizeCase cases[] = {
        {"Asientos_Items", "CUENDESC", 50, 0},
        {"asientos", "Detalle", 100, 0},
        {"Opciones", "ZorvPath", 255, 0},
        {"Asientos", "Asiento", 4, 0},
        {"Asientos_Items", "Debe", 8, 0},
        {"PlanCuentas", "Tipo", 2, 0},
        {"Asientos", "Nada", 0, jet::kErrNoSuchField},
        {"Nada", "Asiento", 0, jet::kErrNoSuchTable},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        try {
            EXPECT_EQ(definedColumnSize(*db, c.table, c.column), c.expected);
            EXPECT_EQ(c.error, 0) << "no error raised";
        } catch (const jet::Error& e) {
            EXPECT_EQ(e.number(), c.error);
        }
    }
}

// What another handle adds is seen at once: the exercise preparation adds Modificado
// through a second handle and the upgrade tests it through the first.
TEST(StructuralTestsRefresh, SeeAColumnAddedThroughAnotherHandle) {
    test::TempDir dir;
    auto db = test::OldExercise{}.build(dir);
    ASSERT_FALSE(hasColumn(*db, "Asientos", "Modificado"));
    ASSERT_EQ(definedColumnSize(*db, "Asientos", "Detalle"), 30);
    auto second = jet::Database::open(db->path(), {.password = test::fixturePassword()});
    second->execute("ALTER TABLE Asientos ADD COLUMN Modificado DATETIME");
    second->execute("CREATE TABLE Extra (Codigo TEXT(3))");
    EXPECT_TRUE(hasColumn(*db, "Asientos", "MODIFICADO"));
    EXPECT_TRUE(hasTable(*db, "extra"));
    EXPECT_EQ(definedColumnSize(*db, "Extra", "Codigo"), 3);
}

} // namespace
} // namespace zorv
