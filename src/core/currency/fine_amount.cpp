// Twelve-decimal sums on 128-bit integers: ten-thousandths times 10^8 leave room for an
// amount of the whole currency range times an index of eight digits.
#include "core/currency/fine_amount.h"

#include "jet/error.h"

#include <limits>

namespace zorv {
namespace {

constexpr Int128 kToFine = 100000000; // 10^12 / 10^4

// n / d rounded half to even (d > 0).
Int128 divideHalfEven(Int128 n, Int128 d) {
    if (d < 0) {
        n = -n;
        d = -d;
    }
    Int128 q = n / d;
    Int128 r = n % d;
    if (r < 0) r = -r;
    const Int128 twice = 2 * r;
    if (twice > d || (twice == d && q % 2 != 0)) q += n < 0 ? -1 : 1;
    return q;
}

Int128 pow10(int n) {
    Int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

jet::Currency checkedCurrency(Int128 units) {
    if (units > std::numeric_limits<std::int64_t>::max() ||
        units < std::numeric_limits<std::int64_t>::min())
        jet::raise(6);
    return jet::Currency::fromUnits(std::int64_t(units));
}

} // namespace

FineAmount FineAmount::ratio(jet::Currency amount, jet::Currency numerator,
                             jet::Currency denominator) {
    const Int128 n = Int128(amount.units) * kToFine * numerator.units;
    return {divideHalfEven(n, denominator.units)};
}

FineAmount FineAmount::of(jet::Currency amount) {
    return {Int128(amount.units) * kToFine};
}

jet::Currency FineAmount::toCurrency(int decimals) const {
    const Int128 step = pow10(12 - decimals);
    const Int128 rounded = divideHalfEven(units, step) * pow10(4 - decimals);
    return checkedCurrency(rounded);
}

jet::Currency centsAwayFromZero(jet::Currency amount) {
    const std::int64_t u = amount.units;
    const std::int64_t q = u / 100, r = u % 100;
    if (r >= 50) return jet::Currency::fromUnits((q + 1) * 100);
    if (r <= -50) return jet::Currency::fromUnits((q - 1) * 100);
    return jet::Currency::fromUnits(q * 100);
}

jet::Currency centsHalfEven(jet::Currency amount) {
    return FineAmount::of(amount).toCurrency(2);
}

} // namespace zorv
