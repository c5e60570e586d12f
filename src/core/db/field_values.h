// Reading a field of a stored row the way every service reads one: a Null text is empty, a
// Null amount or number is 0. One place, so that no reader treats Null differently.
#pragma once

#include "jet/value.h"

#include <QString>

namespace zorv {

// The field's text ("" for Null).
QString textOf(const jet::Value& value);
// The field as money (0 for Null); a value out of the currency range throws jet::Error.
jet::Currency moneyOf(const jet::Value& value);

} // namespace zorv
