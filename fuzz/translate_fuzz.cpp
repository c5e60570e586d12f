// Arbitrary statements run against a small exercise database (the exercise schema and a
// few rows, in a temporary folder): parse, translate, bind values, execute or read every
// row. Each input runs inside a transaction that is rolled back, so inputs do not see one
// another's changes. Failures must be jet::Errors; SQL the translator writes must be
// SQL that SQLite understands.
#include "fuzz_check.h"

#include "jet/database.h"
#include "jet/error.h"
#include "jet/lexer.h"
#include "jet/parser.h"
#include "jet/translator.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace {

const char* const kRows[] = {
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza) VALUES ('1', 'Activo', 1, '')",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza) VALUES ('1101', 'Caja', 0, '1')",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza) VALUES ('4101', 'Ventas', 0, "
    "'4')",
    "INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (1, #01/02/2024#, 'FV', 'FV "
    "0001')",
    "INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (2, #03/15/2024#, 'AS', Null)",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) "
    "VALUES (1, #01/02/2024#, '1101', 'Caja', 121.5, 0)",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) "
    "VALUES (1, #01/02/2024#, '4101', 'Ventas', 0, 121.5)",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) "
    "VALUES (2, #03/15/2024#, '1101', 'Caja', 0.0001, 0)",
    "INSERT INTO Opciones (EjerFecha1, EjerFecha2, ZorvPath) VALUES (#01/01/2024#, #12/31/2024#, "
    "'')",
};

// The exercise schema file: entries separated by lines holding only ";", comments "--".
std::vector<std::string> schemaStatements() {
    std::ifstream in(ZORV_SOURCE_DIR "/tests/data/jet/exercise_schema.sql");
    FUZZ_CHECK(in, "cannot read the exercise schema");
    std::vector<std::string> out;
    std::string line, current;
    while (std::getline(in, line)) {
        if (line == ";") {
            if (current.find_first_not_of(" \n") != std::string::npos) out.push_back(current);
            current.clear();
        } else if (line.rfind("--", 0) != 0) {
            current += line + "\n";
        }
    }
    return out;
}

std::int64_t schemaVersion(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &stmt, nullptr);
    std::int64_t v = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return v;
}

// A database folder for the life of the process: a pristine file and the working copy.
class Harness {
public:
    Harness() {
        char pattern[] = "/tmp/zorv-fuzz-XXXXXX";
        FUZZ_CHECK(mkdtemp(pattern), "cannot make a temporary folder");
        m_dir = pattern;
        auto db = jet::Database::open(m_dir + "/pristine.mdb", {.create = true});
        for (const std::string& s : schemaStatements())
            db->execute(s);
        for (const char* s : kRows)
            db->execute(s);
        db.reset();
        reset();
    }
    ~Harness() {
        m_db.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    jet::Database& db() { return *m_db; }
    std::int64_t version() const { return m_version; }

    // A fresh working copy, when an input left the database other than it found it.
    void reset() {
        m_db.reset();
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(m_dir + "/work.mdb" + suffix);
        std::filesystem::copy_file(m_dir + "/pristine.mdb", m_dir + "/work.mdb");
        m_db = jet::Database::open(m_dir + "/work.mdb", {});
        m_version = schemaVersion(m_db->handle());
    }

private:
    std::string m_dir;
    std::unique_ptr<jet::Database> m_db;
    std::int64_t m_version = 0;
};

// True when the text names another database file (IN 'file'): attaching arbitrary paths,
// and the lock files beside them, is no business of a fuzzer.
bool namesAnotherFile(std::string_view text) {
    const std::vector<jet::Token> tokens = jet::tokenize(text);
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
        if (tokens[i].kind == jet::TokenKind::Name && jet::isKeyword(tokens[i].text, "IN") &&
            tokens[i + 1].kind == jet::TokenKind::String)
            return true;
    return false;
}

jet::Params paramsFor(const std::vector<std::string>& names) {
    const jet::Value samples[] = {jet::Value::text("1101"), jet::Value::integer(2),
                                  jet::Value::date(*jet::DateTime::fromParts(2024, 3, 15)),
                                  jet::Value::currency(jet::Currency::fromUnits(125000)),
                                  jet::Value::null()};
    jet::Params params;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const jet::Value& v = samples[i % std::size(samples)];
        if (names[i].rfind("?", 0) == 0)
            params.add(v);
        else
            params.set(names[i], v);
    }
    return params;
}

// The SQL the translator writes must prepare in SQLite: a syntax error or an unknown
// name there is the translator's fault, whatever the input.
void checkTranslation(jet::Database& db, const jet::ast::Statement& statement) {
    using jet::ast::StatementKind;
    if (statement.kind != StatementKind::Select && statement.kind != StatementKind::Insert &&
        statement.kind != StatementKind::Update && statement.kind != StatementKind::Delete)
        return;
    jet::ExternalResolver none = [](const jet::ast::ExternalDb&) -> jet::Catalog& {
        throw jet::Error(jet::kErrCannotOpen, "no other files");
    };
    jet::Translation t;
    try {
        t = jet::translateStatement(statement, db.catalog(), none);
    } catch (const jet::Error&) {
        return;
    }
    if (t.createFirst) return; // SELECT INTO: the table it inserts into does not exist yet
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db.handle(), t.sql.c_str(), int(t.sql.size()), &stmt, nullptr);
    sqlite3_finalize(stmt);
    if (rc == SQLITE_OK) return;
    // SQLite's own forms: `no such column: X` and `near "X": syntax error`. Messages that
    // only quote such words from the input's literals do not count.
    const std::string message = sqlite3_errmsg(db.handle());
    const std::string_view tail = ": syntax error";
    const bool syntax = message.size() >= tail.size() &&
                        message.compare(message.size() - tail.size(), tail.size(), tail) == 0;
    FUZZ_CHECK(!syntax && message.rfind("no such ", 0) != 0,
               "SQLite refused the translation: %s\nSQL: %s", message.c_str(), t.sql.c_str());
}

void readRows(jet::Cursor& cursor) {
    const int n = int(cursor.columns().size());
    for (int row = 0; row < 1000 && cursor.next(); ++row)
        for (int i = 0; i < n; ++i) {
            jet::Value v = cursor.value(i);
            if (!v.isNull()) v.toText();
        }
}

void runStatement(jet::Database& db, std::string_view text) {
    checkTranslation(db, jet::parseStatement(text));
    jet::Prepared p = db.prepare(text);
    const jet::Params params = paramsFor(p.parameterNames());
    if (p.returnsRows()) {
        jet::Cursor cursor = p.query(params);
        readRows(cursor);
    } else {
        p.execute(params);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    static const bool verbose =
        std::getenv("ZORV_FUZZ_VERBOSE") != nullptr; // outcome of each input
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (namesAnotherFile(text)) return 0;
    bool clean = true;
    try {
        harness.db().beginTransaction();
        try {
            runStatement(harness.db(), text);
            if (verbose) std::fprintf(stderr, "ok: %.*s\n", int(size), text.data());
        } catch (const jet::Error& e) {
            FUZZ_CHECK(e.number() != 0 && *e.what(), "error without number or description");
            if (verbose)
                std::fprintf(stderr, "%d %s: %.*s\n", e.number(), e.what(), int(size), text.data());
        }
        harness.db().rollback();
    } catch (const jet::Error&) {
        clean = false;
    }
    if (!clean || harness.db().inTransaction() ||
        schemaVersion(harness.db().handle()) != harness.version())
        harness.reset();
    return 0;
}
