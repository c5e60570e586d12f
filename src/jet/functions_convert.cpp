// Conversion functions of Jet SQL (CCur, CDbl, CLng, CInt, CDate, DateValue, CStr, Str,
// Val, Format), each reading its argument in storage form as its DAO type says.
#include "jet/decimal.h"
#include "jet/functions_impl.h"
#include "jet/value_format.h"

#include <cmath>

namespace jet::fn {
namespace {

Value argument(sqlite3_value** argv) {
    return readArg(argv[0], typeArg(argv[1]));
}

void toCurrency(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_int64(ctx, argument(argv).toCurrency().units);
}

void toDouble(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_double(ctx, argument(argv).toDouble());
}

void checkRange(std::int64_t v, std::int64_t low, std::int64_t high) {
    if (v < low || v > high) raise(kErrOverflow);
}

void toLong(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::int64_t v = argument(argv).toInt();
    checkRange(v, -2147483648LL, 2147483647LL);
    sqlite3_result_int64(ctx, v);
}

void toInteger(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::int64_t v = argument(argv).toInt();
    checkRange(v, -32768, 32767);
    sqlite3_result_int64(ctx, v);
}

void toDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    setText(ctx, argument(argv).toDate().toStorage());
}

void dateValue(sqlite3_context* ctx, int, sqlite3_value** argv) {
    DateTime d = argument(argv).toDate();
    d.seconds = 0;
    setText(ctx, d.toStorage());
}

void toText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    setText(ctx, argument(argv).toText());
}

// Str: numbers with '.' as decimal sign and a leading space when not negative;
// booleans "True"/"False", dates as CStr shows them.
std::string strOf(const Value& v) {
    std::string digits;
    switch (v.type()) {
    case Type::Boolean:
        return v.rawInt() ? "True" : "False";
    case Type::Date:
        return v.rawDate().toDisplay();
    case Type::Currency:
        digits = Decimal::fromInteger(v.rawCurrency().units, -4).toPlain('.');
        break;
    case Type::Single:
    case Type::Double:
        digits = formatGeneral(v.rawDouble(), v.type() == Type::Single ? 7 : 15, '.');
        break;
    default:
        if (v.isText())
            digits = formatGeneral(v.toDouble(), 15, '.');
        else
            digits = std::to_string(v.toInt());
    }
    return digits[0] == '-' ? digits : " " + digits;
}

void str(sqlite3_context* ctx, int, sqlite3_value** argv) {
    setText(ctx, strOf(argument(argv)));
}

// Val reads the longest leading number, ignoring blanks anywhere (" 1 2" is 12):
// sign, digits, one '.', and an exponent introduced by E or D. Anything else ends it.
double valOf(std::string_view text) {
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s += c;
    std::size_t i = 0;
    auto run = [&] {
        std::size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        return s.substr(from, i - from);
    };
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    std::string integer = run(), fraction;
    if (i < s.size() && s[i] == '.') {
        ++i;
        fraction = run();
    }
    int exponent = 0;
    if (i < s.size() && std::string_view("eEdD").find(s[i]) != std::string_view::npos) {
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) negativeExponent = s[i++] == '-';
        std::string digits = run();
        exponent = digits.size() > 6 ? 999999 : digits.empty() ? 0 : std::stoi(digits);
        if (negativeExponent) exponent = -exponent;
    }
    double v =
        Decimal::make(negative, integer + fraction, exponent - int(fraction.size())).toDouble();
    if (!std::isfinite(v)) raise(kErrOverflow);
    return v;
}

void val(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_double(ctx, valOf(textArg(argv[0])));
}

void format(sqlite3_context* ctx, int, sqlite3_value** argv) {
    setText(ctx, formatValue(argument(argv), textArg(argv[2])));
}

constexpr Definition kConversions[] = {
    {"jet_cur", 2, nullPropagating<toCurrency>}, {"jet_cdbl", 2, nullPropagating<toDouble>},
    {"jet_clng", 2, nullPropagating<toLong>},    {"jet_cint", 2, nullPropagating<toInteger>},
    {"jet_cdate", 2, nullPropagating<toDate>},   {"jet_datevalue", 2, nullPropagating<dateValue>},
    {"jet_cstr", 2, nullPropagating<toText>},    {"jet_str", 2, nullPropagating<str>},
    {"jet_val", 1, nullPropagating<val>},        {"jet_format", 3, nullPropagating<format>},
};

} // namespace

void registerConversionFunctions(sqlite3* db) {
    for (const Definition& d : kConversions)
        define(db, d);
}

} // namespace jet::fn
