// Arithmetic of Jet SQL: exact currency products and rounding, division with Jet's
// errors, \ and Mod on rounded operands, ^, Round, Int, Fix, Sgn and Sqr.
#include "jet/decimal.h"
#include "jet/functions_impl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jet::fn {
namespace {

__extension__ using Int128 = __int128;

bool isInteger(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_INTEGER;
}

double finite(double v) {
    if (std::isnan(v)) raise(kErrInvalidCall);
    if (std::isinf(v)) raise(kErrOverflow);
    return v;
}

std::int64_t units(sqlite3_value* v) {
    return readArg(v, Type::Currency).toCurrency().units;
}

// q = n / d rounded half to even (d > 0).
Int128 divideHalfEven(Int128 n, Int128 d) {
    Int128 q = n / d, r = n % d;
    Int128 twice = (r < 0 ? -r : r) * 2;
    if (twice > d || (twice == d && q % 2 != 0)) q += r < 0 ? -1 : 1;
    return q;
}

void setUnits(sqlite3_context* ctx, Int128 u) {
    if (u > std::numeric_limits<std::int64_t>::max() ||
        u < std::numeric_limits<std::int64_t>::min())
        raise(kErrOverflow);
    sqlite3_result_int64(ctx, std::int64_t(u));
}

void curMul(sqlite3_context* ctx, int, sqlite3_value** argv) {
    setUnits(ctx, divideHalfEven(Int128(units(argv[0])) * units(argv[1]), Currency::kScale));
}

void curScale(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double v = double(units(argv[0])) / Currency::kScale * sqlite3_value_double(argv[1]);
    sqlite3_result_double(ctx, finite(v));
}

void divide(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double divisor = sqlite3_value_double(argv[1]);
    if (divisor == 0) raise(kErrDivisionByZero);
    sqlite3_result_double(ctx, finite(sqlite3_value_double(argv[0]) / divisor));
}

// \ and Mod first round both operands to Longs, half to even.
void integerDivide(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::int64_t a = intArg(argv[0]), b = intArg(argv[1]);
    if (b == 0) raise(kErrDivisionByZero);
    sqlite3_result_int64(ctx, a / b);
}

void modulo(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::int64_t a = intArg(argv[0]), b = intArg(argv[1]);
    if (b == 0) raise(kErrDivisionByZero);
    sqlite3_result_int64(ctx, a % b);
}

void power(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double base = sqlite3_value_double(argv[0]), exponent = sqlite3_value_double(argv[1]);
    if (base == 0 && exponent < 0) raise(kErrInvalidCall);
    sqlite3_result_double(ctx, finite(std::pow(base, exponent)));
}

int places(int argc, sqlite3_value** argv) {
    std::int64_t n = argc > 1 ? intArg(argv[1]) : 0;
    if (n < 0) raise(kErrInvalidCall);
    return int(std::min<std::int64_t>(n, 400));
}

// Round works on the decimal the double prints as, so Round(2.675, 2) is 2.68 and
// Round(2.5) is 2, as in Jet.
void round(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    int n = places(argc, argv);
    if (isInteger(argv[0])) return sqlite3_result_value(ctx, argv[0]);
    Decimal d = Decimal::fromDouble(finite(sqlite3_value_double(argv[0])));
    d.round(n, true);
    sqlite3_result_double(ctx, d.toDouble());
}

void curRound(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    int n = places(argc, argv);
    std::int64_t u = units(argv[0]);
    if (n >= 4) return sqlite3_result_int64(ctx, u);
    Int128 step = 1;
    for (int k = n; k < 4; ++k)
        step *= 10;
    setUnits(ctx, divideHalfEven(u, step) * step);
}

void wholePart(sqlite3_context* ctx, sqlite3_value* arg, double (*cut)(double)) {
    if (isInteger(arg)) return sqlite3_result_value(ctx, arg);
    sqlite3_result_double(ctx, cut(sqlite3_value_double(arg)));
}

void intPart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    wholePart(ctx, argv[0], [](double v) { return std::floor(v); });
}

void fixPart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    wholePart(ctx, argv[0], [](double v) { return std::trunc(v); });
}

void sign(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double v = sqlite3_value_double(argv[0]);
    sqlite3_result_int(ctx, v > 0 ? 1 : v < 0 ? -1 : 0);
}

void squareRoot(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double v = sqlite3_value_double(argv[0]);
    if (v < 0) raise(kErrInvalidCall);
    sqlite3_result_double(ctx, std::sqrt(v));
}

constexpr Definition kMath[] = {
    {"jet_cur_mul", 2, nullPropagating<curMul>},
    {"jet_cur_scale", 2, nullPropagating<curScale>},
    {"jet_div", 2, nullPropagating<divide>},
    {"jet_intdiv", 2, nullPropagating<integerDivide>},
    {"jet_mod", 2, nullPropagating<modulo>},
    {"jet_pow", 2, nullPropagating<power>},
    {"jet_round", 1, nullPropagating<round>},
    {"jet_round", 2, nullPropagating<round>},
    {"jet_cur_round", 1, nullPropagating<curRound>},
    {"jet_cur_round", 2, nullPropagating<curRound>},
    {"jet_int", 1, nullPropagating<intPart>},
    {"jet_fix", 1, nullPropagating<fixPart>},
    {"jet_sgn", 1, nullPropagating<sign>},
    {"jet_sqr", 1, nullPropagating<squareRoot>},
};

} // namespace

void registerMathFunctions(sqlite3* db) {
    for (const Definition& d : kMath)
        define(db, d);
}

} // namespace jet::fn
