// Private to the SQL layer: the shared state of an open database and of a translated
// statement, used by database.cpp, prepared.cpp and cursor.cpp.
#pragma once

#include "jet/database.h"
#include "jet/presence_lock.h"
#include "jet/translator.h"

#include <map>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace jet {

struct Database::Impl {
    std::string path;
    // Kept in memory only, for the external databases a statement names without a
    // password of their own (IN 'file').
    std::string password;
    sqlite3* db = nullptr;
    std::unique_ptr<Catalog> catalog;
    std::unique_ptr<PresenceLock> lock;
    std::string journal;
    int transactionDepth = 0;
    struct Attached {
        std::string alias;
        std::unique_ptr<Catalog> catalog;
        std::unique_ptr<PresenceLock> lock;
        std::string password; // the one it was opened with; another is checked again
    };
    std::map<std::string, Attached> attached; // by absolute path

    ~Impl();
    Catalog& externalCatalog(const ast::ExternalDb& external);
    // The catalog of SQLite schema `schema` ("main" or an attached alias).
    Catalog& catalogOf(const std::string& schema);
    ExternalResolver resolver();
};

// The SQLite statement of a prepared query, kept between its cursors: a query run again
// (once per account of a report, say) reuses it instead of compiling its text again.
struct IdleStatement {
    sqlite3_stmt* stmt = nullptr;
    ~IdleStatement();
};

struct Prepared::Impl {
    Database::Impl* owner = nullptr;
    ast::Statement statement;
    bool ddl = false;
    bool transform = false;
    Translation translation;      // not for DDL and TRANSFORM (translated at each run)
    sqlite3_stmt* stmt = nullptr; // reused by execute()
    std::shared_ptr<IdleStatement> idle = std::make_shared<IdleStatement>(); // for query()

    ~Impl();
    bool returnsRows() const;
};

struct Cursor::Impl {
    sqlite3_stmt* stmt = nullptr; // owned
    std::vector<ResultColumn> columns;
    bool started = false;
    bool done = false;
    // Where the statement goes back, reset, when the cursor ends, if its prepared query
    // is still there and holds none; otherwise it is finalized.
    std::weak_ptr<IdleStatement> returnTo;
    ~Impl();
};

// Prepares SQLite text; raises the Jet error of a failure.
sqlite3_stmt* prepareSql(sqlite3* db, const std::string& sql);
// How the texts of `params` are bound: copied by SQLite, or read in place when the
// statement is stepped and its bindings cleared while `params` still lives.
enum class TextBinding { Copied, InPlace };
// Binds the values of `params` to the slots of a translation; Error 3061 when some
// parameter has no value.
void bindParams(sqlite3* db, sqlite3_stmt* stmt, const std::vector<ParamSlot>& slots,
                const Params& params, TextBinding texts = TextBinding::Copied);
// Reads column `i` of the current row as a value of type `type`.
Value readColumn(sqlite3_stmt* stmt, int i, Type type);
// Opens a cursor over a translation with bound values.
Cursor openCursor(Database::Impl& db, const Translation& t, const Params& params,
                  const std::shared_ptr<IdleStatement>& idle = {});

} // namespace jet
