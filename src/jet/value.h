// Values of the SQL layer: the Jet data types, exact currency and dates, and the
// tagged Value that crosses the boundary between callers and SQLite.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace jet {

// DAO's DataTypeEnum numbers; a COUNTER is a Long with the auto-increment attribute.
enum class Type : int {
    Empty = 0, // no value / unknown
    Boolean = 1,
    Byte = 2,
    Integer = 3, // 16-bit
    Long = 4,    // 32-bit
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Binary = 9,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
};

const char* typeName(Type t);

// Fixed point with four decimals, as Jet's Currency: a 64-bit count of ten-thousandths.
struct Currency {
    std::int64_t units = 0; // value * 10000

    static constexpr std::int64_t kScale = 10000;
    static Currency fromUnits(std::int64_t u) { return Currency{u}; }
    // Rounds half to even to four decimals, as Jet does. Throws Error(6) on overflow.
    static Currency fromDouble(double v);
    // Exact decimal text with '.' as decimal sign ("-12.3456", "7"); more than four
    // decimals are rounded half to even. Empty optional when the text is not a number.
    static std::optional<Currency> fromDecimal(std::string_view text);
    double toDouble() const { return double(units) / kScale; }
    // "1234.5000": always four decimals, '.' as decimal sign.
    std::string toString() const;
    auto operator<=>(const Currency&) const = default;
};

// Exact sums and differences of amounts; Error 6 (overflow) past the range of the type.
Currency operator+(Currency a, Currency b);
Currency operator-(Currency a, Currency b);

// A Jet date/time: whole days since 30/12/1899 (Jet's day 0) and seconds in the day.
// Stored in SQLite as the text "YYYY-MM-DD HH:MM:SS", which sorts and compares as dates.
struct DateTime {
    std::int32_t days = 0;
    std::int32_t seconds = 0; // 0 .. 86399

    static std::optional<DateTime> fromParts(int y, int m, int d, int hh = 0, int mi = 0,
                                             int ss = 0);
    // Jet's serial number: days plus the fraction of the day (negative days keep a
    // positive fraction, as in Jet: -1.25 is 29/12/1899 06:00).
    static DateTime fromSerial(double serial);
    double toSerial() const;
    void toParts(int& y, int& m, int& d, int& hh, int& mi, int& ss) const;
    // The storage form "YYYY-MM-DD HH:MM:SS"; fromStorage reads only that form.
    std::string toStorage() const;
    static std::optional<DateTime> fromStorage(std::string_view text);
    // "dd/mm/yyyy", or "dd/mm/yyyy hh:mm:ss" when the time is not midnight.
    std::string toDisplay() const;
    auto operator<=>(const DateTime&) const = default;
};

// A value with its Jet type. Null is a value of its own (type Empty, isNull()).
class Value {
public:
    Value() = default; // Null
    static Value null() { return Value(); }
    static Value boolean(bool b) { return Value(Type::Boolean, std::int64_t(b ? -1 : 0)); }
    static Value integer(std::int64_t v, Type t = Type::Long) { return Value(t, v); }
    static Value currency(Currency c) { return Value(Type::Currency, c); }
    static Value dbl(double d, Type t = Type::Double) { return Value(t, d); }
    static Value date(DateTime d) { return Value(Type::Date, d); }
    static Value text(std::string s, Type t = Type::Text) { return Value(t, std::move(s)); }
    static Value binary(std::string bytes) { return Value(Type::Binary, Blob{std::move(bytes)}); }

    Type type() const { return m_type; }
    bool isNull() const { return std::holds_alternative<std::monostate>(m_data); }
    bool isNumeric() const; // Boolean .. Double and Date
    bool isText() const { return std::holds_alternative<std::string>(m_data); }

    // Typed access; the conversions follow Jet's (CLng, CCur, CDbl, CDate, CStr) and
    // throw Error(94) on Null and Error(13) when the value does not convert.
    std::int64_t toInt() const;
    double toDouble() const;
    Currency toCurrency() const;
    DateTime toDate() const;
    std::string toText() const; // CStr: regional form, "1,5" and "15/03/2024"
    bool toBool() const;

    // Raw payloads, valid only for the matching kind.
    std::int64_t rawInt() const { return std::get<std::int64_t>(m_data); }
    double rawDouble() const { return std::get<double>(m_data); }
    Currency rawCurrency() const { return std::get<Currency>(m_data); }
    DateTime rawDate() const { return std::get<DateTime>(m_data); }
    const std::string& rawText() const { return std::get<std::string>(m_data); }
    const std::string& rawBinary() const { return std::get<Blob>(m_data).bytes; }

    bool operator==(const Value& o) const { return m_type == o.m_type && m_data == o.m_data; }

private:
    struct Blob {
        std::string bytes;
        bool operator==(const Blob&) const = default;
    };
    using Data = std::variant<std::monostate, std::int64_t, double, Currency, DateTime,
                              std::string, Blob>;
    Value(Type t, Data d) : m_type(t), m_data(std::move(d)) {}
    Type m_type = Type::Empty;
    Data m_data;
};

} // namespace jet
