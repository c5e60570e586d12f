// Opening a database file as the system expects it (shared, password-checked, marked
// as ours, durable for where it lives) and running statements on it.
#include "jet/database.h"

#include "jet/ddl.h"
#include "jet/durability.h"
#include "jet/error.h"
#include "jet/file_mark.h"
#include "jet/functions.h"
#include "jet/parser.h"
#include "jet/password.h"
#include "jet/sqlite_error.h"
#include "jet/statement_impl.h"
#include "jet/text.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sqlite3.h>
#include <thread>

namespace jet {
namespace {

bool isDdl(ast::StatementKind k) {
    return k == ast::StatementKind::CreateTable || k == ast::StatementKind::CreateIndex ||
           k == ast::StatementKind::AlterTable || k == ast::StatementKind::Drop;
}

// The file's application_id; the first read of a freshly opened file, so its failure is
// the file's own (busy, unreadable, not a database) and is named after `path`.
int readApplicationId(sqlite3* db, const std::string& path) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    int v = rc == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw errorFromSqlite(db, rc, path);
    return v;
}

// The value of `key` in a Jet connect string ("MS Access;PWD=clave;DATABASE=/d/a.mdb"),
// the key without case; nothing when absent.
std::optional<std::string> connectValue(const std::string& connect, std::string_view key) {
    std::size_t start = 0;
    while (start <= connect.size()) {
        std::size_t end = connect.find(';', start);
        if (end == std::string::npos) end = connect.size();
        const std::string part = connect.substr(start, end - start);
        const std::size_t equals = part.find('=');
        if (equals != std::string::npos && foldCase(part.substr(0, equals)) == foldCase(key))
            return part.substr(equals + 1);
        start = end + 1;
    }
    return std::nullopt;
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
    int rc = sqlite3_open_v2(path.c_str(), &db, flags,
                             options.vfs.empty() ? nullptr : options.vfs.c_str());
    if (rc != SQLITE_OK) {
        Error error = errorFromSqlite(db, rc, path);
        sqlite3_close_v2(db);
        throw error;
    }
    sqlite3_extended_result_codes(db, 1);
    // Before the first read: a file another user is writing at this instant is waited
    // for, not mistaken for a damaged one.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

// A file we did not write is refused, as Jet refuses a file of another format. Only that:
// a busy, unreadable or damaged file keeps its own error.
void checkOurs(sqlite3* db, const std::string& path) {
    if (readApplicationId(db, path) != kApplicationId) raise(kErrNotDatabase, path);
}

// True when the file's header says it is kept in WAL (the read and write format bytes are 2).
// Read without a lock: a file switched at this instant is met by the journal setting itself.
bool headerSaysWal(const std::string& path) {
    constexpr std::streamoff kFormatBytes = 18;
    char format[2] = {};
    std::ifstream file(path, std::ios::binary);
    return file.seekg(kFormatBytes).read(format, 2) && format[0] == 2 && format[1] == 2;
}

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

// One attempt to take a file of ours out of WAL on a connection of its own, closed on return:
// the busy refusal, or nothing when done. A file that is not ours or cannot be read is left
// as it is, for checkOurs to tell.
std::optional<Error> leaveWalOnce(const std::string& path, const OpenOptions& options) {
    std::unique_ptr<sqlite3, ConnectionCloser> probe(openFile(path, options));
    try {
        if (readApplicationId(probe.get(), path) != kApplicationId) return std::nullopt;
    } catch (const Error&) {
        return std::nullopt;
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(probe.get(), "PRAGMA journal_mode = DELETE", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return std::nullopt;
    Error error = errorFromSqlite(probe.get(), rc, path);
    if ((rc & 0xff) != SQLITE_BUSY) throw error;
    return error;
}

// A file kept in WAL that is opened from a network folder must leave WAL, which needs the
// file to ourselves. SQLite asks for it once, without the busy wait, and every connection
// that has read a WAL file keeps it shared until it closes: two users opening at once would
// refuse each other at once. So the switch is made before our connection reads, on a
// connection closed between attempts, until the busy timeout has passed.
void leaveWalForNetwork(const std::string& path, const OpenOptions& options) {
    if (!headerSaysWal(path)) return;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    auto pause = std::chrono::milliseconds(2);
    while (auto refusal = leaveWalOnce(path, options)) {
        if (std::chrono::steady_clock::now() >= deadline) throw *refusal;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(100));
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

namespace {

// An external database is opened as the program opens any: it must be ours and accept the
// password given (the connect string's PWD=, or else this database's own); a file without
// a password accepts any, as Jet's do. Errors name the file as the statement wrote it.
void checkExternal(const std::string& target, const std::string& named,
                   const std::string& password) {
    for (const std::string& attempt : {password, std::string()}) {
        try {
            Database::open(target, {.password = attempt});
            return;
        } catch (const Error& e) {
            if (e.number() != kErrWrongPassword) throw;
        }
    }
    raise(kErrWrongPassword, named);
}

} // namespace

Catalog& Database::Impl::externalCatalog(const ast::ExternalDb& external) {
    const std::string named = external.path.empty()
                                  ? connectValue(external.connect, "DATABASE").value_or("")
                                  : external.path;
    std::string target = absolutePath(named);
    if (target == absolutePath(path)) return *catalog;
    const std::string given = connectValue(external.connect, "PWD").value_or(password);
    auto it = attached.find(target);
    if (it != attached.end()) {
        if (it->second.password != given) checkExternal(target, named, given);
        return *it->second.catalog;
    }
    if (!std::filesystem::exists(target)) raise(kErrCannotOpen, named);
    Attached a;
    a.lock = PresenceLock::shared(target);
    checkExternal(target, named, given);
    a.password = given;
    a.alias = "jet_ext" + std::to_string(attached.size() + 1);
    sqlite3_stmt* stmt = prepareSql(db, "ATTACH DATABASE ?1 AS " + quoteIdentifier(a.alias));
    sqlite3_bind_text(stmt, 1, target.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) throw errorFromSqlite(db, rc, target);
    a.catalog = std::make_unique<Catalog>(db, a.alias);
    return *attached.emplace(target, std::move(a)).first->second.catalog;
}

ExternalResolver Database::Impl::resolver() {
    return [this](const ast::ExternalDb& e) -> Catalog& { return externalCatalog(e); };
}

Database::Database(std::unique_ptr<Impl> impl)
    : m_impl(std::move(impl)) {}
Database::~Database() = default;

std::unique_ptr<Database> Database::open(const std::string& path, const OpenOptions& options) {
    bool exists = std::filesystem::exists(path);
    if (options.create && exists) raise(3204, path);
    if (!options.create && !exists) raise(kErrCannotOpen, path);
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->password = options.password;
    impl->lock = options.exclusive ? PresenceLock::exclusive(path) : PresenceLock::shared(path);
    const StorageKind storage =
        storageKindOf(std::filesystem::absolute(path).parent_path().string());
    if (storage == StorageKind::Network && !options.readOnly && !options.create)
        leaveWalForNetwork(path, options);
    impl->db = openFile(path, options);
    sqlite3* db = impl->db;
    registerFunctions(db);
    if (!options.create) checkOurs(db, path);
    if (!options.readOnly) impl->journal = applyDurability(db, storage);
    if (options.create) {
        execRaw(db, "PRAGMA application_id = " + std::to_string(kApplicationId));
        setPassword(db, options.password);
    } else if (!checkPassword(db, options.password)) {
        raise(kErrWrongPassword);
    }
    impl->catalog = std::make_unique<Catalog>(db);
    return std::unique_ptr<Database>(new Database(std::move(impl)));
}

const std::string& Database::path() const {
    return m_impl->path;
}
sqlite3* Database::handle() const {
    return m_impl->db;
}
Catalog& Database::catalog() {
    return *m_impl->catalog;
}
std::string Database::journalMode() const {
    return m_impl->journal;
}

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
    execRaw(m_impl->db,
            depth == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT jet_tx" + std::to_string(depth));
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

bool Database::inTransaction() const {
    return m_impl->transactionDepth > 0;
}

Params& Params::set(const std::string& name, Value v) {
    m_named[foldCase(name)] = std::move(v);
    return *this;
}

const Value* Params::named(std::string_view name) const {
    auto it = m_named.find(foldCase(name));
    return it == m_named.end() ? nullptr : &it->second;
}

} // namespace jet
