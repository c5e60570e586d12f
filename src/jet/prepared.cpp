// Running translated statements: binding values in the storage form of the type each
// parameter needs, executing actions all-or-nothing, opening cursors.
#include "jet/ddl.h"
#include "jet/error.h"
#include "jet/sqlite_error.h"
#include "jet/statement_impl.h"
#include "jet/text.h"

#include <sqlite3.h>

namespace jet {
namespace {

void bindValue(sqlite3_stmt* stmt, int index, const Value& v, Type target, TextBinding texts) {
    if (v.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    Type t = target == Type::Empty ? v.type() : target;
    int rc = SQLITE_OK;
    switch (t) {
    case Type::Currency:
        if (target == Type::Empty) rc = sqlite3_bind_double(stmt, index, v.toDouble());
        else rc = sqlite3_bind_int64(stmt, index, v.toCurrency().units);
        break;
    case Type::Date: {
        std::string s = v.toDate().toStorage();
        rc = sqlite3_bind_text(stmt, index, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
        break;
    }
    case Type::Boolean: rc = sqlite3_bind_int64(stmt, index, v.toBool() ? -1 : 0); break;
    case Type::Byte:
    case Type::Integer:
    case Type::Long: rc = sqlite3_bind_int64(stmt, index, v.toInt()); break;
    case Type::Single:
    case Type::Double: rc = sqlite3_bind_double(stmt, index, v.toDouble()); break;
    case Type::Binary:
    case Type::LongBinary: {
        const std::string& b = v.rawBinary();
        rc = sqlite3_bind_blob(stmt, index, b.data(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        // A text value is bound from its own string, copied by SQLite unless the caller
        // steps the statement while the value lives; only a conversion needs a string.
        if (v.isText()) {
            const std::string& s = v.rawText();
            rc = sqlite3_bind_text(stmt, index, s.c_str(), int(s.size()),
                                   texts == TextBinding::InPlace ? SQLITE_STATIC : SQLITE_TRANSIENT);
            break;
        }
        const std::string s = v.toText();
        rc = sqlite3_bind_text(stmt, index, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
    }
    }
    if (rc != SQLITE_OK) raiseSqlite(sqlite3_db_handle(stmt), rc);
}

// Runs `body` inside a savepoint: all of it or nothing.
template <typename Body> auto atomically(sqlite3* db, Body body) {
    execRaw(db, "SAVEPOINT jet_statement");
    try {
        auto result = body();
        execRaw(db, "RELEASE jet_statement");
        return result;
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK TO jet_statement; RELEASE jet_statement", nullptr, nullptr, nullptr);
        throw;
    }
}

std::int64_t stepAction(sqlite3* db, sqlite3_stmt* stmt) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        Error e = errorFromSqlite(db, rc);
        sqlite3_reset(stmt);
        throw e;
    }
    std::int64_t n = sqlite3_changes64(db);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return n;
}

} // namespace

sqlite3_stmt* prepareSql(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        Error e = errorFromSqlite(db, rc);
        sqlite3_finalize(stmt);
        throw e;
    }
    return stmt;
}

void bindParams(sqlite3*, sqlite3_stmt* stmt, const std::vector<ParamSlot>& slots, const Params& params,
                TextBinding texts) {
    int missing = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const ParamSlot& slot = slots[i];
        const Value* v = nullptr;
        if (slot.position > 0) {
            if (slot.position <= int(params.positional().size())) v = &params.positional()[slot.position - 1];
        } else {
            v = params.named(slot.name);
        }
        if (!v) {
            ++missing;
            continue;
        }
        bindValue(stmt, int(i + 1), *v, slot.type, texts);
    }
    if (missing) raise(kErrTooFewParameters, std::to_string(missing));
}

Prepared::Impl::~Impl() { sqlite3_finalize(stmt); }

bool Prepared::Impl::returnsRows() const {
    if (statement.kind == ast::StatementKind::Transform) return true;
    return statement.kind == ast::StatementKind::Select && !statement.select->intoTable;
}

Prepared::Prepared(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Prepared::Prepared(Prepared&&) noexcept = default;
Prepared& Prepared::operator=(Prepared&&) noexcept = default;
Prepared::~Prepared() = default;

bool Prepared::returnsRows() const { return m_impl->returnsRows(); }

std::vector<std::string> Prepared::parameterNames() const {
    std::vector<std::string> names;
    for (const auto& p : m_impl->translation.params)
        names.push_back(p.position ? "?" + std::to_string(p.position) : p.name);
    return names;
}

std::int64_t Prepared::execute(const Params& params) {
    Impl& p = *m_impl;
    if (p.returnsRows()) raise(3065);
    sqlite3* db = p.owner->db;
    if (p.ddl) {
        if (!params.empty()) raise(kErrSyntaxDdl);
        runDdl(db, *p.owner->catalog, p.statement);
        return 0;
    }
    if (p.translation.createFirst) {
        Translation& t = p.translation;
        return atomically(db, [&] {
            runDdl(db, p.owner->catalogOf(t.createSchema), *t.createFirst);
            sqlite3_stmt* stmt = prepareSql(db, t.sql);
            try {
                bindParams(db, stmt, t.params, params);
                std::int64_t n = stepAction(db, stmt);
                sqlite3_finalize(stmt);
                return n;
            } catch (...) {
                sqlite3_finalize(stmt);
                throw;
            }
        });
    }
    if (!p.stmt) p.stmt = prepareSql(db, p.translation.sql);
    sqlite3_reset(p.stmt);
    sqlite3_clear_bindings(p.stmt);
    // Stepped at once and its bindings cleared after: the texts need no copy.
    bindParams(db, p.stmt, p.translation.params, params, TextBinding::InPlace);
    return stepAction(db, p.stmt);
}

Cursor Prepared::query(const Params& params) {
    Impl& p = *m_impl;
    if (!p.returnsRows()) raise(kErrSyntaxStatement);
    if (!p.transform) return openCursor(*p.owner, p.translation, params, p.idle);
    PivotRunner runPivot = [&](const Translation& q) {
        std::vector<Value> values;
        Cursor c = openCursor(*p.owner, q, params);
        while (c.next()) values.push_back(c.value(0));
        return values;
    };
    Translation t = translateTransform(p.statement, *p.owner->catalog, p.owner->resolver(), runPivot);
    return openCursor(*p.owner, t, params);
}

} // namespace jet
