// Restated and converted sums: an amount times a ratio of two currency values (closing
// index over the index of the month, one over an exchange rate) kept at twelve decimals,
// so that the sum of many restated movements is rounded once, where the report says, and
// never drifts the way binary floating point does.
#pragma once

#include "jet/value.h"

namespace zorv {

// GCC's 128-bit integer (the extension keeps -pedantic quiet).
__extension__ typedef __int128 Int128;

struct FineAmount {
    Int128 units = 0; // the value times 10^12

    // amount × numerator ÷ denominator, half to even at twelve decimals. The denominator
    // must not be 0 (the callers refuse a missing index or rate before).
    static FineAmount ratio(jet::Currency amount, jet::Currency numerator,
                            jet::Currency denominator);
    static FineAmount of(jet::Currency amount);

    FineAmount& operator+=(FineAmount other) {
        units += other.units;
        return *this;
    }
    FineAmount operator-(FineAmount other) const { return {units - other.units}; }
    // Rounded half to even to `decimals` places (at most 4). Throws jet::Error(6) when the
    // result is outside the currency range.
    jet::Currency toCurrency(int decimals = 4) const;
    bool operator==(const FineAmount&) const = default;
};

// `amount` rounded to cents with halves away from zero, as a day's movement is rounded
// before it is restated.
jet::Currency centsAwayFromZero(jet::Currency amount);

// `amount` rounded to cents, half to even.
jet::Currency centsHalfEven(jet::Currency amount);

} // namespace zorv
