// Registration of the Jet functions on a connection, the JETTEXT collation, the
// aggregates, and the argument and result plumbing the function files share.
#include "jet/functions.h"

#include "jet/functions_impl.h"
#include "jet/sqlite_error.h"
#include "jet/text.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace jet {
namespace fn {
namespace {

Value nativeValue(sqlite3_value* arg) {
    switch (sqlite3_value_type(arg)) {
    case SQLITE_INTEGER:
        return Value::integer(sqlite3_value_int64(arg));
    case SQLITE_FLOAT:
        return Value::dbl(sqlite3_value_double(arg));
    case SQLITE_TEXT:
        return Value::text(std::string(textArg(arg)));
    case SQLITE_BLOB: {
        auto bytes = static_cast<const char*>(sqlite3_value_blob(arg));
        return Value::binary(std::string(bytes ? bytes : "", sqlite3_value_bytes(arg)));
    }
    default:
        return Value();
    }
}

Currency unitsOf(sqlite3_value* arg) {
    if (sqlite3_value_type(arg) == SQLITE_INTEGER) return Currency{sqlite3_value_int64(arg)};
    double units = std::nearbyint(sqlite3_value_double(arg));
    if (!(std::fabs(units) < 9.2e18)) raise(kErrOverflow);
    return Currency{std::int64_t(units)};
}

} // namespace

Value readArg(sqlite3_value* arg, Type type) {
    int storage = sqlite3_value_type(arg);
    bool number = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
    if (storage == SQLITE_NULL) return Value();
    switch (type) {
    case Type::Currency:
        if (number) return Value::currency(unitsOf(arg));
        break;
    case Type::Date:
        if (number) return Value::date(DateTime::fromSerial(sqlite3_value_double(arg)));
        if (auto d = storage == SQLITE_TEXT ? DateTime::fromStorage(textArg(arg)) : std::nullopt)
            return Value::date(*d);
        break;
    case Type::Boolean:
        if (number) return Value::boolean(sqlite3_value_double(arg) != 0);
        break;
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
        if (storage == SQLITE_INTEGER) return Value::integer(sqlite3_value_int64(arg), type);
        break;
    case Type::Single:
    case Type::Double:
        if (number) return Value::dbl(sqlite3_value_double(arg), type);
        break;
    default:
        break;
    }
    return nativeValue(arg);
}

Type typeArg(sqlite3_value* arg) {
    int t = sqlite3_value_int(arg);
    return t >= 0 && t <= int(Type::Memo) ? Type(t) : Type::Empty;
}

std::string_view textArg(sqlite3_value* arg) {
    auto text = reinterpret_cast<const char*>(sqlite3_value_text(arg));
    if (text == nullptr) return {};
    return std::string_view(text, sqlite3_value_bytes(arg));
}

std::int64_t intArg(sqlite3_value* arg) {
    std::int64_t v = readArg(arg).toInt();
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        raise(kErrOverflow);
    return v;
}

void setText(sqlite3_context* ctx, const std::string& text) {
    sqlite3_result_text64(ctx, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void setError(sqlite3_context* ctx, const Error& error) {
    std::string message = "jet:" + std::to_string(error.number()) + ":" + error.description();
    sqlite3_result_error(ctx, message.c_str(), int(message.size()));
}

void define(sqlite3* db, const Definition& d) {
    int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
    int rc = sqlite3_create_function_v2(db, d.name, d.argCount, flags, nullptr, d.function, nullptr,
                                        nullptr, nullptr);
    if (rc != SQLITE_OK) raiseSqlite(db, rc);
}

namespace {

// JETTEXT: compareText(), with the common all-ASCII prefix compared in place so that
// index searches never decode or allocate. Once either side reaches a non-ASCII byte
// the prefixes are equal at every level, so the rest decides.
int compareJetText(void*, int lengthA, const void* a, int lengthB, const void* b) {
    auto x = static_cast<const unsigned char*>(a), y = static_cast<const unsigned char*>(b);
    int n = lengthA < lengthB ? lengthA : lengthB;
    for (int i = 0; i < n; ++i) {
        unsigned cx = x[i], cy = y[i];
        if ((cx | cy) >= 0x80)
            return compareText(std::string_view(reinterpret_cast<const char*>(x + i), lengthA - i),
                               std::string_view(reinterpret_cast<const char*>(y + i), lengthB - i));
        if (cx - 'A' < 26u) cx += 32;
        if (cy - 'A' < 26u) cy += 32;
        if (cx != cy) return cx < cy ? -1 : 1;
    }
    return lengthA == lengthB ? 0 : lengthA < lengthB ? -1 : 1;
}

// First and Last keep the value of the group's first or last row, Null included.
struct Kept {
    sqlite3_value* value;
};

void keep(sqlite3_context* ctx, sqlite3_value* arg, bool replace) {
    auto* kept = static_cast<Kept*>(sqlite3_aggregate_context(ctx, sizeof(Kept)));
    if (kept == nullptr) return sqlite3_result_error_nomem(ctx);
    if (kept->value != nullptr && !replace) return;
    sqlite3_value* copy = sqlite3_value_dup(arg);
    if (copy == nullptr) return sqlite3_result_error_nomem(ctx);
    sqlite3_value_free(kept->value);
    kept->value = copy;
}

void firstStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    keep(ctx, argv[0], false);
}
void lastStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    keep(ctx, argv[0], true);
}

void keptFinal(sqlite3_context* ctx) {
    auto* kept = static_cast<Kept*>(sqlite3_aggregate_context(ctx, 0));
    if (kept == nullptr || kept->value == nullptr) return sqlite3_result_null(ctx);
    sqlite3_result_value(ctx, kept->value);
    sqlite3_value_free(kept->value);
    kept->value = nullptr;
}

__extension__ using Int128 = __int128;

// SQLite's aggregate memory is only 8-byte aligned, so the 128-bit sum is kept as bytes.
struct CurrencySum {
    unsigned char sum[sizeof(Int128)];
    std::int64_t count;

    Int128 total() const {
        Int128 v;
        std::memcpy(&v, sum, sizeof v);
        return v;
    }
    void add(std::int64_t units) {
        Int128 v = total() + units;
        std::memcpy(sum, &v, sizeof v);
        ++count;
    }
};

void curAvgStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    auto* s = static_cast<CurrencySum*>(sqlite3_aggregate_context(ctx, sizeof(CurrencySum)));
    if (s == nullptr) return sqlite3_result_error_nomem(ctx);
    guarded(ctx, [&] { s->add(readArg(argv[0], Type::Currency).toCurrency().units); });
}

// The average of the units, ties to even; Null for a group without values.
void curAvgFinal(sqlite3_context* ctx) {
    auto* s = static_cast<CurrencySum*>(sqlite3_aggregate_context(ctx, 0));
    if (s == nullptr || s->count == 0) return sqlite3_result_null(ctx);
    Int128 quotient = s->total() / s->count, rest = s->total() % s->count;
    Int128 twice = (rest < 0 ? -rest : rest) * 2;
    if (twice > s->count || (twice == s->count && quotient % 2 != 0)) quotient += rest < 0 ? -1 : 1;
    sqlite3_result_int64(ctx, std::int64_t(quotient));
}

void defineAggregate(sqlite3* db, const char* name, Scalar step, void (*final)(sqlite3_context*)) {
    int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_function_v2(db, name, 1, flags, nullptr, nullptr, step, final, nullptr);
    if (rc != SQLITE_OK) raiseSqlite(db, rc);
}

} // namespace
} // namespace fn

void registerFunctions(sqlite3* db) {
    int rc = sqlite3_create_collation_v2(db, "JETTEXT", SQLITE_UTF8, nullptr, fn::compareJetText,
                                         nullptr);
    if (rc != SQLITE_OK) raiseSqlite(db, rc);
    fn::registerTextFunctions(db);
    fn::registerConversionFunctions(db);
    fn::registerMathFunctions(db);
    fn::registerDateFunctions(db);
    fn::defineAggregate(db, "jet_first", fn::firstStep, fn::keptFinal);
    fn::defineAggregate(db, "jet_last", fn::lastStep, fn::keptFinal);
    fn::defineAggregate(db, "jet_cur_avg", fn::curAvgStep, fn::curAvgFinal);
}

} // namespace jet
