// The compact row arena of recordsets. A value is a tag byte (payload kind in the high
// nibble, Jet type in the low one) and a payload: integers, currency units, days and
// seconds as zigzag varints; doubles as 8 bytes; text and bytes as a varint length and
// the bytes. Rows are never moved, so bound text can point into them.
#include "jet/row_store.h"

#include "jet/error.h"
#include "jet/sqlite_error.h"
#include "jet/statement_impl.h"

#include <cstring>
#include <sqlite3.h>

namespace jet::detail {
namespace {

enum Kind : unsigned char { kNull, kInt, kReal, kCurrency, kDate, kText, kBlob };

constexpr std::size_t kBlockSize = 256 * 1024;

void putVarint(std::string& out, std::int64_t v) {
    char bytes[10];
    int n = 0;
    std::uint64_t z = (std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63);
    while (z >= 0x80) {
        bytes[n++] = char(z | 0x80);
        z >>= 7;
    }
    bytes[n++] = char(z);
    out.append(bytes, std::size_t(n));
}

std::int64_t getVarint(const char*& p) {
    std::uint64_t z = 0;
    int shift = 0;
    unsigned char b;
    do {
        b = static_cast<unsigned char>(*p++);
        z |= std::uint64_t(b & 0x7F) << shift;
        shift += 7;
    } while (b & 0x80);
    return std::int64_t(z >> 1) ^ -std::int64_t(z & 1);
}

void putTag(std::string& out, Kind kind, Type type) {
    out.push_back(char((kind << 4) | int(type)));
}

void putBytes(std::string& out, Kind kind, Type type, const char* data, std::size_t size) {
    putTag(out, kind, type);
    putVarint(out, std::int64_t(size));
    out.append(data, size);
}

void putReal(std::string& out, Type type, double d) {
    putTag(out, kReal, type);
    char bytes[sizeof d];
    std::memcpy(bytes, &d, sizeof d);
    out.append(bytes, sizeof d);
}

void putDate(std::string& out, DateTime d) {
    putTag(out, kDate, Type::Date);
    putVarint(out, d.days);
    putVarint(out, d.seconds);
}

// One decoded value, text and bytes still pointing into the row.
struct Raw {
    Kind kind = kNull;
    Type type = Type::Empty;
    std::int64_t integer = 0; // kInt, kCurrency; days for kDate
    std::int64_t seconds = 0; // kDate
    double real = 0;
    const char* data = nullptr; // kText, kBlob
    std::size_t size = 0;
};

Raw decode(const char*& p) {
    Raw r;
    auto tag = static_cast<unsigned char>(*p++);
    r.kind = Kind(tag >> 4);
    r.type = Type(tag & 0x0F);
    switch (r.kind) {
    case kInt:
    case kCurrency:
        r.integer = getVarint(p);
        break;
    case kDate:
        r.integer = getVarint(p);
        r.seconds = getVarint(p);
        break;
    case kReal:
        std::memcpy(&r.real, p, sizeof r.real);
        p += sizeof r.real;
        break;
    case kText:
    case kBlob:
        r.size = std::size_t(getVarint(p));
        r.data = p;
        p += r.size;
        break;
    case kNull:
        break;
    }
    return r;
}

// Steps over one value without reading it: finding a column passes every one before it.
void skip(const char*& p) {
    auto skipVarint = [&p] {
        while (static_cast<unsigned char>(*p++) & 0x80) {
        }
    };
    switch (Kind(static_cast<unsigned char>(*p++) >> 4)) {
    case kInt:
    case kCurrency:
        skipVarint();
        break;
    case kDate:
        skipVarint();
        skipVarint();
        break;
    case kReal:
        p += sizeof(double);
        break;
    case kText:
    case kBlob: {
        const auto size = std::size_t(getVarint(p));
        p += size;
        break;
    }
    case kNull:
        break;
    }
}

Value toValue(const Raw& r) {
    switch (r.kind) {
    case kInt:
        return Value::integer(r.integer, r.type);
    case kReal:
        return Value::dbl(r.real, r.type);
    case kCurrency:
        return Value::currency(Currency::fromUnits(r.integer));
    case kDate:
        return Value::date(DateTime{std::int32_t(r.integer), std::int32_t(r.seconds)});
    case kText:
        return Value::text(std::string(r.data, r.size), r.type);
    case kBlob:
        return Value::binary(std::string(r.data, r.size));
    case kNull:
        break;
    }
    return Value::null();
}

// The common storage forms straight from SQLite; false when the slower path must read it.
bool encodeFast(std::string& out, sqlite3_stmt* stmt, int i, Type type, int storage) {
    switch (type) {
    case Type::Boolean:
        if (storage != SQLITE_INTEGER) return false;
        putTag(out, kInt, type);
        putVarint(out, sqlite3_column_int64(stmt, i) != 0 ? -1 : 0);
        return true;
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
        if (storage != SQLITE_INTEGER) return false;
        putTag(out, kInt, type);
        putVarint(out, sqlite3_column_int64(stmt, i));
        return true;
    case Type::Currency:
        if (storage != SQLITE_INTEGER) return false;
        putTag(out, kCurrency, type);
        putVarint(out, sqlite3_column_int64(stmt, i));
        return true;
    case Type::Single:
    case Type::Double:
        if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return false;
        putReal(out, type, sqlite3_column_double(stmt, i));
        return true;
    case Type::Date: {
        if (storage != SQLITE_TEXT) return false;
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        auto d = DateTime::fromStorage(
            std::string_view(text, std::size_t(sqlite3_column_bytes(stmt, i))));
        if (!d) return false;
        putDate(out, *d);
        return true;
    }
    case Type::Text:
    case Type::Memo: {
        if (storage != SQLITE_TEXT) return false;
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        putBytes(out, kText, type, text, std::size_t(sqlite3_column_bytes(stmt, i)));
        return true;
    }
    default:
        return false;
    }
}

void checkBind(sqlite3_stmt* stmt, int rc) {
    if (rc != SQLITE_OK) raiseSqlite(sqlite3_db_handle(stmt), rc);
}

} // namespace

RowStore::RowStore(std::vector<Type> types)
    : m_types(std::move(types)) {}

void RowStore::clear() {
    m_rows.clear();
    m_deleted.clear();
    m_blocks.clear();
    m_used = m_capacity = 0;
}

const char* RowStore::store() {
    std::size_t n = m_scratch.size();
    if (m_used + n > m_capacity) {
        std::size_t size = n > kBlockSize ? n : kBlockSize;
        m_blocks.push_back(
            std::unique_ptr<char[]>(new char[size])); // not zeroed: written before read
        m_used = 0;
        m_capacity = size;
    }
    char* at = m_blocks.back().get() + m_used;
    std::memcpy(at, m_scratch.data(), n);
    m_used += n;
    return at;
}

void RowStore::encode(const Value& v) {
    Type t = v.type();
    if (v.isNull()) {
        putTag(m_scratch, kNull, Type::Empty);
        return;
    }
    switch (t) {
    case Type::Boolean:
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
        putTag(m_scratch, kInt, t);
        putVarint(m_scratch, v.rawInt());
        return;
    case Type::Currency:
        putTag(m_scratch, kCurrency, t);
        putVarint(m_scratch, v.rawCurrency().units);
        return;
    case Type::Date:
        putDate(m_scratch, v.rawDate());
        return;
    case Type::Single:
    case Type::Double:
        putReal(m_scratch, t, v.toDouble());
        return;
    case Type::Text:
    case Type::Memo:
        putBytes(m_scratch, kText, t, v.rawText().data(), v.rawText().size());
        return;
    case Type::Binary:
    case Type::LongBinary:
        putBytes(m_scratch, kBlob, t, v.rawBinary().data(), v.rawBinary().size());
        return;
    case Type::Empty:
        break;
    }
    putTag(m_scratch, kNull, Type::Empty);
}

void RowStore::appendFrom(sqlite3_stmt* stmt) {
    m_scratch.clear();
    for (int i = 0; i < int(m_types.size()); ++i) {
        int storage = sqlite3_column_type(stmt, i);
        if (storage == SQLITE_NULL) {
            putTag(m_scratch, kNull, Type::Empty);
            continue;
        }
        if (!encodeFast(m_scratch, stmt, i, m_types[i], storage))
            encode(readColumn(stmt, i, m_types[i]));
    }
    m_rows.push_back(store());
    m_deleted.push_back(false);
}

void RowStore::append(const std::vector<Value>& values) {
    m_scratch.clear();
    for (const Value& v : values)
        encode(v);
    m_rows.push_back(store());
    m_deleted.push_back(false);
}

void RowStore::replace(std::size_t row, const std::vector<Value>& values) {
    m_scratch.clear();
    for (const Value& v : values)
        encode(v);
    m_rows[row] = store();
}

const char* RowStore::locate(std::size_t row, int column) const {
    const char* p = m_rows[row];
    for (int i = 0; i < column; ++i)
        skip(p);
    return p;
}

Value RowStore::value(std::size_t row, int column) const {
    const char* p = locate(row, column);
    return toValue(decode(p));
}

std::vector<Value> RowStore::values(std::size_t row) const {
    std::vector<Value> out;
    out.reserve(m_types.size());
    const char* p = m_rows[row];
    for (std::size_t i = 0; i < m_types.size(); ++i)
        out.push_back(toValue(decode(p)));
    return out;
}

void RowStore::bindRow(sqlite3_stmt* stmt, std::size_t row, int from, int count) const {
    const char* p = locate(row, from);
    for (int i = 0; i < count; ++i)
        bindRaw(stmt, i + 1, p);
}

void RowStore::bind(sqlite3_stmt* stmt, int index, std::size_t row, int column) const {
    const char* p = locate(row, column);
    bindRaw(stmt, index, p);
}

void RowStore::bindRaw(sqlite3_stmt* stmt, int index, const char*& p) {
    Raw r = decode(p);
    switch (r.kind) {
    case kInt:
    case kCurrency:
        checkBind(stmt, sqlite3_bind_int64(stmt, index, r.integer));
        return;
    case kReal:
        checkBind(stmt, sqlite3_bind_double(stmt, index, r.real));
        return;
    case kDate: {
        std::string s = DateTime{std::int32_t(r.integer), std::int32_t(r.seconds)}.toStorage();
        checkBind(stmt, sqlite3_bind_text(stmt, index, s.data(), int(s.size()), SQLITE_TRANSIENT));
        return;
    }
    case kText:
        checkBind(stmt, sqlite3_bind_text(stmt, index, r.data, int(r.size), SQLITE_STATIC));
        return;
    case kBlob:
        checkBind(stmt, sqlite3_bind_blob(stmt, index, r.data, int(r.size), SQLITE_STATIC));
        return;
    case kNull:
        checkBind(stmt, sqlite3_bind_null(stmt, index));
        return;
    }
}

void bindStorage(sqlite3_stmt* stmt, int index, const Value& v, Type type) {
    if (v.isNull()) {
        checkBind(stmt, sqlite3_bind_null(stmt, index));
        return;
    }
    switch (type == Type::Empty ? v.type() : type) {
    case Type::Boolean:
        checkBind(stmt, sqlite3_bind_int64(stmt, index, v.toBool() ? -1 : 0));
        return;
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
        checkBind(stmt, sqlite3_bind_int64(stmt, index, v.toInt()));
        return;
    case Type::Currency:
        checkBind(stmt, sqlite3_bind_int64(stmt, index, v.toCurrency().units));
        return;
    case Type::Single:
    case Type::Double:
        checkBind(stmt, sqlite3_bind_double(stmt, index, v.toDouble()));
        return;
    case Type::Date: {
        std::string s = v.toDate().toStorage();
        checkBind(stmt, sqlite3_bind_text(stmt, index, s.data(), int(s.size()), SQLITE_TRANSIENT));
        return;
    }
    case Type::Binary:
    case Type::LongBinary: {
        const std::string& b = v.rawBinary();
        checkBind(stmt, sqlite3_bind_blob(stmt, index, b.data(), int(b.size()), SQLITE_TRANSIENT));
        return;
    }
    default: {
        std::string s = v.isText() ? v.rawText() : v.toText();
        checkBind(stmt, sqlite3_bind_text(stmt, index, s.data(), int(s.size()), SQLITE_TRANSIENT));
    }
    }
}

RowReader::RowReader(std::vector<sqlite3_stmt*> phases)
    : m_phases(std::move(phases)) {}

RowReader::RowReader(RowReader&& other) noexcept
    : m_phases(std::move(other.m_phases))
    , m_phase(other.m_phase)
    , m_onRow(other.m_onRow) {
    other.m_phases.clear();
    other.m_phase = 0;
    other.m_onRow = false;
}

RowReader& RowReader::operator=(RowReader&& other) noexcept {
    if (this != &other) {
        close();
        m_phases = std::move(other.m_phases);
        m_phase = other.m_phase;
        m_onRow = other.m_onRow;
        other.m_phases.clear();
        other.m_phase = 0;
        other.m_onRow = false;
    }
    return *this;
}

RowReader::~RowReader() {
    close();
}

void RowReader::close() {
    for (sqlite3_stmt* s : m_phases)
        sqlite3_finalize(s);
    m_phases.clear();
    m_phase = 0;
    m_onRow = false;
}

bool RowReader::readInto(RowStore& rows) {
    while (m_phase < m_phases.size()) {
        sqlite3_stmt* stmt = m_phases[m_phase];
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            m_onRow = true;
            rows.appendFrom(stmt);
            return true;
        }
        m_onRow = false;
        if (rc != SQLITE_DONE) {
            Error e = errorFromSqlite(sqlite3_db_handle(stmt), rc);
            close();
            throw e;
        }
        sqlite3_finalize(stmt);
        m_phases[m_phase++] = nullptr;
    }
    return false;
}

StatementGuard::~StatementGuard() {
    sqlite3_finalize(stmt);
}

} // namespace jet::detail
