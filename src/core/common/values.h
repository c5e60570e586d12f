// The values services hand to the front ends: a field's value and its type, money (exact, four
// decimals), dates, and the database error with its Jet number and Spanish text. Windows
// and the report engine name these through this header, never through the SQL layer's.
#pragma once

#include "jet/error.h"
#include "jet/value.h"
