// SQLite failures come back as the Jet errors callers test for, with their Spanish
// descriptions; provoked on real database files.
#include "jet/functions.h"
#include "jet/sqlite_error.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

namespace {

using namespace jet;

sqlite3* openFile(const std::string& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    return db;
}

// The Error that running `sql` raises; number 0 when it runs.
Error failureOf(sqlite3* db, const std::string& sql) {
    try {
        execRaw(db, sql);
    } catch (const Error& e) {
        return e;
    }
    return Error(0, "");
}

class SqliteErrorTest : public testing::Test {
protected:
    void SetUp() override {
        db = openFile(dir.file("e.mdb"));
        registerFunctions(db);
        execRaw(db, "PRAGMA foreign_keys = ON");
        execRaw(db, "CREATE TABLE P (id INTEGER NOT NULL, CONSTRAINT pk UNIQUE (id))");
        execRaw(db,
                "CREATE TABLE C (code TEXT COLLATE JETTEXT CONSTRAINT jetlen_code "
                "CHECK (length(code) <= 4), pid INTEGER REFERENCES P (id), name TEXT NOT NULL)");
        execRaw(db, "CREATE UNIQUE INDEX \"C$code\" ON C (code)");
        execRaw(db, "INSERT INTO P VALUES (1)");
        execRaw(db, "INSERT INTO C VALUES ('ABC', 1, 'uno')");
    }
    void TearDown() override { sqlite3_close(db); }

    zorv::test::TempDir dir;
    sqlite3* db = nullptr;
};

TEST_F(SqliteErrorTest, StatementFailuresMapToJetNumbers) {
    struct Case {
        const char* sql;
        int number;
        const char* description; // a part of it
    } cases[] = {
        {"INSERT INTO P VALUES (1)", kErrDuplicateKey, "valores duplicados en el índice"},
        {"INSERT INTO C VALUES ('abc', 1, 'otro')", kErrDuplicateKey, "duplicados"},
        {"INSERT INTO C VALUES ('abcde', 1, 'x')", kErrFieldTooSmall,
         "El campo 'code' es demasiado pequeño"},
        {"INSERT INTO C VALUES ('ab', 99, 'x')", kErrRelatedRecordRequired, "registro relacionado"},
        {"DELETE FROM P", kErrRelatedRecordRequired, "registro relacionado"},
        {"INSERT INTO C VALUES ('ab', 1, NULL)", kErrFieldRequired,
         "'C.name' no puede contener un valor Null"},
        {"SELECT * FROM Nada", kErrNoSuchTable, "'Nada'"},
        {"SELECT nada FROM P", kErrTooFewParameters, "Pocos parámetros. Se esperaba 1."},
        {"SELECT jet_div(1, 0)", kErrDivisionByZero, "División por cero"},
        {"SELECT jet_cur('x', 10)", kErrTypeMismatch, "No coinciden los tipos"},
        {"SELECT sum(x) FROM (SELECT 9223372036854775807 AS x UNION ALL SELECT 1)", kErrOverflow,
         "Desbordamiento"},
        {"SELEC 1", kErrReserved, "syntax error"},
    };
    for (const auto& c : cases) {
        Error e = failureOf(db, c.sql);
        EXPECT_EQ(e.number(), c.number) << c.sql;
        EXPECT_NE(e.description().find(c.description), std::string::npos)
            << c.sql << ": " << e.description();
    }
}

TEST_F(SqliteErrorTest, DroppingATableBeingReadIsTableLocked) {
    sqlite3_stmt* reading = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT * FROM C", -1, &reading, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(reading), SQLITE_ROW);
    EXPECT_EQ(failureOf(db, "DROP TABLE C").number(), kErrCouldNotLock);
    sqlite3_finalize(reading);
}

TEST_F(SqliteErrorTest, WritingWhileAnotherConnectionWritesIsLocked) {
    sqlite3* other = openFile(dir.file("e.mdb"));
    sqlite3_busy_timeout(other, 0);
    execRaw(db, "BEGIN IMMEDIATE");
    EXPECT_EQ(failureOf(other, "INSERT INTO P VALUES (2)").number(), kErrTableLocked);
    execRaw(db, "ROLLBACK");
    EXPECT_EQ(failureOf(other, "INSERT INTO P VALUES (2)").number(), 0);
    sqlite3_close(other);
}

TEST_F(SqliteErrorTest, ReadOnlyConnectionsCannotUpdate) {
    sqlite3* reader = openFile(dir.file("e.mdb"), SQLITE_OPEN_READONLY);
    EXPECT_EQ(failureOf(reader, "INSERT INTO P VALUES (5)").number(), kErrNotUpdatable);
    sqlite3_close(reader);
}

TEST(SqliteErrorOpen, MissingFolderAndForeignFileHaveTheirNumbers) {
    zorv::test::TempDir dir;
    std::string missing = dir.file("no/existe.mdb");
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(missing.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    Error e = errorFromSqlite(db, rc);
    EXPECT_EQ(e.number(), kErrCannotOpen);
    sqlite3_close(db);

    std::ofstream(dir.file("texto.mdb")) << "esto no es una base de datos, es un archivo de texto "
                                            "bastante largo para ocupar una página entera......";
    sqlite3* foreign = openFile(dir.file("texto.mdb"));
    Error f = failureOf(foreign, "SELECT * FROM sqlite_master");
    EXPECT_EQ(f.number(), kErrNotDatabase);
    EXPECT_NE(f.description().find("texto.mdb"), std::string::npos) << f.description();
    sqlite3_close(foreign);
}

TEST(SqliteErrorDescription, EveryNumberHasItsSpanishText) {
    const int numbers[] = {kErrSyntaxSelect,
                           kErrSyntaxInsert,
                           kErrSyntaxUpdate,
                           kErrSyntaxFrom,
                           kErrSyntaxDdl,
                           kErrSyntaxStatement,
                           kErrTooFewParameters,
                           kErrDuplicateKey,
                           kErrTableExists,
                           kErrNoSuchTable,
                           kErrNoSuchField,
                           kErrFieldExists,
                           kErrFieldTooSmall,
                           kErrRelatedRecordRequired,
                           kErrRecordHasRelated,
                           kErrDataTypeMismatch,
                           kErrOverflow,
                           kErrDivisionByZero,
                           kErrTypeMismatch,
                           kErrInvalidUseOfNull,
                           kErrWriteConflict,
                           kErrTableLocked,
                           kErrCouldNotLock,
                           kErrWrongPassword,
                           kErrCannotOpen,
                           kErrFileInUse,
                           kErrNotDatabase,
                           kErrNoCurrentRecord,
                           kErrNotUpdatable,
                           kErrNotInTransaction,
                           kErrIndexInUse,
                           kErrReserved,
                           kErrDiskIo,
                           kErrInvalidArgument,
                           kErrCannotExecuteSelect,
                           kErrDatabaseExists,
                           kErrIndexExists,
                           kErrNoSuchIndex,
                           kErrMissingOperator,
                           kErrFieldRequired,
                           kErrDiskFull,
                           kErrInvalidCall};
    for (int n : numbers) {
        for (const std::string& detail : {std::string(), std::string("Detalle")}) {
            std::string text = describeError(n, detail);
            EXPECT_EQ(text.find("del motor de base de datos"), std::string::npos) << n;
            EXPECT_EQ(text.find("%1"), std::string::npos) << n;
        }
    }
    EXPECT_EQ(describeError(kErrTooFewParameters, "2"), "Pocos parámetros. Se esperaba 2.");
    EXPECT_EQ(describeError(kErrTableExists, "Asientos"), "La tabla 'Asientos' ya existe.");
    EXPECT_EQ(describeError(kErrFieldExists, "Debe"), "El campo 'Debe' ya existe en la tabla.");
    EXPECT_EQ(describeError(kErrWrongPassword), "Contraseña no válida.");
    EXPECT_EQ(describeError(kErrNoSuchField), "Elemento no encontrado en esta colección.");
    EXPECT_NE(describeError(kErrSyntaxSelect, "a +* b").find("'a +* b'"), std::string::npos);
    EXPECT_EQ(describeError(9999), "Error 9999 del motor de base de datos.");
    try {
        raise(kErrCannotOpen, "/tmp/x.mdb");
        FAIL() << "raise returned";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), kErrCannotOpen);
        EXPECT_EQ(e.description(), "No se encuentra el archivo '/tmp/x.mdb'.");
    }
}

TEST(SqliteErrorMessage, JetMessagesFromOurFunctionsKeepTheirNumberAndText) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_create_function(
        db, "fail", 1, SQLITE_UTF8, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value** argv) {
            sqlite3_result_error(ctx, reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                                 -1);
        },
        nullptr, nullptr);
    Error e = failureOf(db, "SELECT fail('jet:3197:Otro usuario cambió el registro')");
    EXPECT_EQ(e.number(), kErrWriteConflict);
    EXPECT_EQ(e.description(), "Otro usuario cambió el registro");
    EXPECT_EQ(failureOf(db, "SELECT fail('jet:x:no es nuestro')").number(), kErrReserved);
    execRaw(db, "CREATE TABLE t (a)");
    EXPECT_EQ(failureOf(db, "CREATE TABLE t (a)").number(), kErrReserved);
    sqlite3_close(db);
}

} // namespace
