// Opening a database file as the system expects it (shared, password-checked, marked
// as ours, durable for where it lives) and running statements on it.
#include "jet/database.h"

#include "jet/ddl.h"
#include "jet/durability.h"
#include "jet/error.h"
#include "jet/functions.h"
#include "jet/parser.h"
#include "jet/password.h"
#include "jet/sqlite_error.h"
#include "jet/statement_impl.h"
#include "jet/text.h"

#include <filesystem>
#include <sqlite3.h>

namespace jet {
namespace {

// The application_id that marks a SQLite file as one of our databases ("Zorv").
constexpr int kApplicationId = 0x5A6F7276;

bool isDdl(ast::StatementKind k) {
    return k == ast::StatementKind::CreateTable || k == ast::StatementKind::CreateIndex ||
           k == ast::StatementKind::AlterTable || k == ast::StatementKind::Drop;
}

int readPragmaInt(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = prepareSql(db, sql);
    int rc = sqlite3_step(stmt);
    int v = rc == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) raiseSqlite(db, rc);
    return v;
}

std::string absolutePath(const std::string& path) {
    std::error_code ec;
    auto p = std::filesystem::weakly_canonical(std::filesystem::absolute(path), ec);
    return ec ? path : p.string();
}

sqlite3* openFile(const std::string& path, const OpenOptions& options) {
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    flags |= options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (options.create) flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, options.vfs.empty() ? nullptr : options.vfs.c_str());
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        raise(rc == SQLITE_CANTOPEN ? kErrCannotOpen : kErrNotDatabase, path);
    }
    sqlite3_extended_result_codes(db, 1);
    return db;
}

// A file we did not write is refused, as Jet refuses a file of another format.
void checkOurs(sqlite3* db, const std::string& path) {
    try {
        if (readPragmaInt(db, "PRAGMA application_id") != kApplicationId) raise(kErrNotDatabase, path);
    } catch (const Error&) {
        raise(kErrNotDatabase, path);
    }
}

} // namespace

Database::Impl::~Impl() {
    if (db) sqlite3_close_v2(db);
}

Catalog& Database::Impl::catalogOf(const std::string& schema) {
    for (auto& [path, a] : attached)
        if (a.alias == schema) return *a.catalog;
    return *catalog;
}

Catalog& Database::Impl::externalCatalog(const ast::ExternalDb& external) {
    std::string target = absolutePath(external.path);
    if (target == absolutePath(path)) return *catalog;
    auto it = attached.find(target);
    if (it != attached.end()) return *it->second.catalog;
    if (!std::filesystem::exists(target)) raise(kErrCannotOpen, external.path);
    Attached a;
    a.lock = PresenceLock::shared(target);
    a.alias = "jet_ext" + std::to_string(attached.size() + 1);
    sqlite3_stmt* stmt = prepareSql(db, "ATTACH DATABASE ?1 AS " + quoteIdentifier(a.alias));
    sqlite3_bind_text(stmt, 1, target.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) raiseSqlite(db, rc);
    a.catalog = std::make_unique<Catalog>(db, a.alias);
    return *attached.emplace(target, std::move(a)).first->second.catalog;
}

ExternalResolver Database::Impl::resolver() {
    return [this](const ast::ExternalDb& e) -> Catalog& { return externalCatalog(e); };
}

Database::Database(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Database::~Database() = default;

std::unique_ptr<Database> Database::open(const std::string& path, const OpenOptions& options) {
    bool exists = std::filesystem::exists(path);
    if (options.create && exists) raise(3204, path);
    if (!options.create && !exists) raise(kErrCannotOpen, path);
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->lock = options.exclusive ? PresenceLock::exclusive(path) : PresenceLock::shared(path);
    impl->db = openFile(path, options);
    sqlite3* db = impl->db;
    registerFunctions(db);
    if (!options.create) checkOurs(db, path);
    std::string folder = std::filesystem::absolute(path).parent_path().string();
    if (!options.readOnly) impl->journal = applyDurability(db, storageKindOf(folder));
    if (options.create) {
        execRaw(db, "PRAGMA application_id = " + std::to_string(kApplicationId));
        setPassword(db, options.password);
    } else if (!checkPassword(db, options.password)) {
        raise(kErrWrongPassword);
    }
    impl->catalog = std::make_unique<Catalog>(db);
    return std::unique_ptr<Database>(new Database(std::move(impl)));
}

const std::string& Database::path() const { return m_impl->path; }
sqlite3* Database::handle() const { return m_impl->db; }
Catalog& Database::catalog() { return *m_impl->catalog; }
std::string Database::journalMode() const { return m_impl->journal; }

Prepared Database::prepare(std::string_view sql) {
    auto p = std::make_unique<Prepared::Impl>();
    p->owner = m_impl.get();
    p->statement = parseStatement(sql);
    p->ddl = isDdl(p->statement.kind);
    p->transform = p->statement.kind == ast::StatementKind::Transform;
    if (!p->ddl && !p->transform)
        p->translation = translateStatement(p->statement, *m_impl->catalog, m_impl->resolver());
    return Prepared(std::move(p));
}

std::int64_t Database::execute(std::string_view sql, const Params& params) {
    return prepare(sql).execute(params);
}

Cursor Database::query(std::string_view sql, const Params& params) {
    Prepared p = prepare(sql);
    if (!p.returnsRows()) raise(kErrSyntaxStatement);
    return p.query(params);
}

bool Database::returnsRows(std::string_view sql) {
    ast::Statement st = parseStatement(sql);
    if (st.kind == ast::StatementKind::Transform) return true;
    return st.kind == ast::StatementKind::Select && !st.select->intoTable;
}

void Database::beginTransaction() {
    int depth = m_impl->transactionDepth;
    execRaw(m_impl->db, depth == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT jet_tx" + std::to_string(depth));
    ++m_impl->transactionDepth;
}

// SQLite rolls the whole transaction back by itself when a statement or the COMMIT fails on
// disk I/O or a full disk; a level whose transaction is gone is over, whatever was asked.
void Database::commit() {
    int depth = m_impl->transactionDepth;
    if (depth == 0) raise(kErrNotInTransaction);
    try {
        execRaw(m_impl->db, depth == 1 ? "COMMIT" : "RELEASE jet_tx" + std::to_string(depth - 1));
    } catch (const Error&) {
        if (sqlite3_get_autocommit(m_impl->db)) {
            --m_impl->transactionDepth;
            m_impl->catalog->invalidate();
        }
        throw;
    }
    --m_impl->transactionDepth;
}

void Database::rollback() {
    int depth = m_impl->transactionDepth;
    if (depth == 0) raise(kErrNotInTransaction);
    if (sqlite3_get_autocommit(m_impl->db)) {
        // Already rolled back by SQLite: nothing is left to undo.
    } else if (depth == 1) {
        execRaw(m_impl->db, "ROLLBACK");
    } else {
        std::string sp = "jet_tx" + std::to_string(depth - 1);
        execRaw(m_impl->db, "ROLLBACK TO " + sp + "; RELEASE " + sp);
    }
    --m_impl->transactionDepth;
    m_impl->catalog->invalidate();
}

bool Database::inTransaction() const { return m_impl->transactionDepth > 0; }

Params& Params::set(const std::string& name, Value v) {
    m_named[foldCase(name)] = std::move(v);
    return *this;
}

const Value* Params::named(std::string_view name) const {
    auto it = m_named.find(foldCase(name));
    return it == m_named.end() ? nullptr : &it->second;
}

} // namespace jet
