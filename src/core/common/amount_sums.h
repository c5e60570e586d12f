// Sums of amounts that report leaving the currency range instead of throwing it (the SQL
// layer's operator+ throws Error 6): totals shown on screen, the balance rule, the book
// check. One place, so that no sum wraps around silently.
#pragma once

#include "jet/value.h"

namespace zorv {

// Adds `amount` to `sum` when the result is within the range of the type; false, with `sum`
// unchanged, when it is not.
inline bool addChecked(jet::Currency& sum, jet::Currency amount) {
    std::int64_t result = 0;
    if (__builtin_add_overflow(sum.units, amount.units, &result)) return false;
    sum.units = result;
    return true;
}

} // namespace zorv
