// Next numbers of a code column, the opening entry's number and the rows of a lookup,
// on a fresh exercise.
#include "core/db/lookup_query.h"
#include "core/db/numbering.h"
#include "db_fixtures.h"
#include "jet/error.h"
#include "printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

class Numbering : public testing::Test {
protected:
    Numbering()
        : db(test::freshExercise(dir)) {
        db->execute("CREATE TABLE Conceptos (Codigo TEXT(8), Nombre TEXT(40))");
    }
    void addCode(const std::string& code) {
        db->execute("INSERT INTO Conceptos (Codigo, Nombre) VALUES (?, 'x')",
                    {jet::Value::text(code)});
    }
    test::TempDir dir;
    std::unique_ptr<jet::Database> db;
};

TEST_F(Numbering, EmptyTableStartsAtOne) {
    EXPECT_EQ(nextNumber(*db, u"Conceptos"_s, u"Codigo"_s), 1);
}

TEST_F(Numbering, FollowsTheHighestNumericValueNotTheTextOrder) {
    for (const char* code : {"9", "10", "2", "007"})
        addCode(code);
    EXPECT_EQ(nextNumber(*db, u"conceptos"_s, u"CODIGO"_s), 11);
    addCode("12abc"); // read as 12, as Val reads it
    EXPECT_EQ(nextNumber(*db, u"Conceptos"_s, u"Codigo"_s), 13);
}

TEST_F(Numbering, UnknownNamesAreEngineErrorsNotStatements) {
    try {
        nextNumber(*db, u"Conceptos; DROP TABLE Opciones"_s, u"Codigo"_s);
        FAIL() << "no error";
    } catch (const jet::Error& e) {
        EXPECT_EQ(e.number(), jet::kErrNoSuchTable);
    }
    try {
        nextNumber(*db, u"Conceptos"_s, u"Nada"_s);
        FAIL() << "no error";
    } catch (const jet::Error& e) {
        EXPECT_EQ(e.number(), jet::kErrNoSuchField);
    }
}

TEST_F(Numbering, OpeningEntryNumberIsZeroUntilSet) {
    EXPECT_EQ(openingEntryNumber(*db), 0); // the fresh row has no AsiAper
    db->execute("UPDATE Opciones SET AsiAper = 5");
    EXPECT_EQ(openingEntryNumber(*db), 5);
    db->execute("DELETE FROM Opciones");
    EXPECT_EQ(openingEntryNumber(*db), 0);
}

TEST_F(Numbering, LookupRowsTakeTwoColumnsAndTheNamedKey) {
    const LookupRows rows = loadLookupRows(
        *db,
        "SELECT Codigo, Nombre FROM Provincias WHERE Codigo IN ('SF', 'BA', 'TU') ORDER BY Codigo",
        u"CODIGO"_s);
    EXPECT_EQ(rows.firstHeader, u"Codigo"_s);
    EXPECT_EQ(rows.secondHeader, u"Nombre"_s);
    ASSERT_EQ(rows.rows.size(), 3u);
    EXPECT_EQ(rows.rows[0].first, u"BA"_s);
    EXPECT_EQ(rows.rows[0].second, u"Buenos Aires"_s);
    EXPECT_EQ(rows.rows[2].key, u"TU"_s);
    EXPECT_EQ(rows.rows[2].second, u"Tucumán"_s);

    const LookupRows keyedOnName = loadLookupRows(
        *db, "SELECT Codigo, Nombre FROM Provincias WHERE Codigo = 'SA'", u"Nombre"_s);
    ASSERT_EQ(keyedOnName.rows.size(), 1u);
    EXPECT_EQ(keyedOnName.rows[0].key, u"Salta"_s);
    EXPECT_TRUE(loadLookupRows(*db, "SELECT Codigo, Nombre FROM Provincias WHERE Codigo = 'ZZ'",
                               u"Codigo"_s)
                    .rows.empty());
    EXPECT_THROW(loadLookupRows(*db, "SELECT Codigo, Nombre FROM Provincias", u"Otro"_s),
                 jet::Error);
}

} // namespace
} // namespace zorv
