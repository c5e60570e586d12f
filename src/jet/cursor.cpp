// Reading rows: storage forms back to Jet values, by the type the translator gave
// each result column.
#include "jet/error.h"
#include "jet/sqlite_error.h"
#include "jet/statement_impl.h"
#include "jet/text.h"

#include <cmath>
#include <sqlite3.h>
#include <utility>

namespace jet {
namespace {

Value untyped(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: {
        std::int64_t v = sqlite3_column_int64(stmt, i);
        return Value::integer(v, v >= INT32_MIN && v <= INT32_MAX ? Type::Long : Type::Double);
    }
    case SQLITE_FLOAT:
        return Value::dbl(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
        return Value::text(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                       sqlite3_column_bytes(stmt, i)));
    case SQLITE_BLOB: {
        auto p = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        return Value::binary(std::string(p ? p : "", sqlite3_column_bytes(stmt, i)));
    }
    default:
        return Value::null();
    }
}

} // namespace

Value readColumn(sqlite3_stmt* stmt, int i, Type type) {
    int storage = sqlite3_column_type(stmt, i);
    if (storage == SQLITE_NULL) return Value::null();
    switch (type) {
    case Type::Currency:
        if (storage == SQLITE_INTEGER)
            return Value::currency(Currency::fromUnits(sqlite3_column_int64(stmt, i)));
        return Value::currency(untyped(stmt, i).toCurrency());
    case Type::Date:
        if (storage == SQLITE_TEXT) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            std::string_view stored(text, std::size_t(sqlite3_column_bytes(stmt, i)));
            if (auto d = DateTime::fromStorage(stored)) return Value::date(*d);
        }
        return Value::date(untyped(stmt, i).toDate());
    case Type::Boolean:
        if (storage == SQLITE_INTEGER) return Value::boolean(sqlite3_column_int64(stmt, i) != 0);
        return Value::boolean(untyped(stmt, i).toBool());
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
        if (storage == SQLITE_INTEGER) return Value::integer(sqlite3_column_int64(stmt, i), type);
        return Value::integer(untyped(stmt, i).toInt(), type);
    case Type::Single:
    case Type::Double:
        return Value::dbl(untyped(stmt, i).toDouble(), type);
    case Type::Text:
    case Type::Memo:
        if (storage == SQLITE_TEXT) // read straight from SQLite: one copy per cell
            return Value::text(
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                            sqlite3_column_bytes(stmt, i)),
                type);
        return Value::text(untyped(stmt, i).toText(), type);
    default:
        return untyped(stmt, i);
    }
}

Cursor::Impl::~Impl() {
    const auto idle = returnTo.lock();
    if (idle && !idle->stmt) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        idle->stmt = stmt;
        return;
    }
    sqlite3_finalize(stmt);
}

IdleStatement::~IdleStatement() {
    sqlite3_finalize(stmt);
}

Cursor::Cursor(std::unique_ptr<Impl> impl)
    : m_impl(std::move(impl)) {}
Cursor::Cursor(Cursor&&) noexcept = default;
Cursor& Cursor::operator=(Cursor&&) noexcept = default;
Cursor::~Cursor() = default;

const std::vector<ResultColumn>& Cursor::columns() const {
    return m_impl->columns;
}

bool Cursor::next() {
    if (m_impl->done) return false;
    m_impl->started = true;
    int rc = sqlite3_step(m_impl->stmt);
    if (rc == SQLITE_ROW) return true;
    m_impl->done = true;
    if (rc != SQLITE_DONE) raiseSqlite(sqlite3_db_handle(m_impl->stmt), rc);
    return false;
}

Value Cursor::value(int column) const {
    if (!m_impl->started || m_impl->done) raise(kErrNoCurrentRecord);
    if (column < 0 || column >= int(m_impl->columns.size())) raise(kErrNoSuchField);
    return readColumn(m_impl->stmt, column, m_impl->columns[column].type);
}

int Cursor::columnIndex(std::string_view column) const {
    for (std::size_t i = 0; i < m_impl->columns.size(); ++i)
        if (equalsIgnoreCase(m_impl->columns[i].name, column)) return int(i);
    return -1;
}

Value Cursor::value(std::string_view column) const {
    int i = columnIndex(column);
    if (i < 0) raise(kErrNoSuchField, std::string(column));
    return value(i);
}

Cursor openCursor(Database::Impl& db, const Translation& t, const Params& params,
                  const std::shared_ptr<IdleStatement>& idle) {
    auto impl = std::make_unique<Cursor::Impl>();
    impl->stmt = idle && idle->stmt ? std::exchange(idle->stmt, nullptr) : prepareSql(db.db, t.sql);
    impl->columns = t.columns;
    impl->returnTo = idle;
    bindParams(db.db, impl->stmt, t.params, params);
    return Cursor(std::move(impl));
}

} // namespace jet
