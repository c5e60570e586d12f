// Single options of the open exercise: the one row of Opciones, read and written one
// column at a time by any part of the program.
#pragma once

#include "jet/database.h"

#include <QString>

namespace zorv {

// The value of option `name` (a column of Opciones, compared without case) in the first
// row, through the safe-text rule: Null gives "", and ' < > | & are removed; dates and
// amounts come out in their regional text. No row, a name that is not a column of
// Opciones, or any engine error gives "".
QString readOption(jet::Database& db, const QString& name);

// Stores `value` in option `name`: updates every row of Opciones, or adds the row when
// the table has none. The value is bound as a parameter, never spliced into the
// statement, and takes the column's type on the way in (a date column reads
// "dd/mm/yyyy"). Returns false when `name` is not a column of Opciones or the engine
// refuses (a value too long or of the wrong type, the table locked ...), true otherwise.
bool writeOption(jet::Database& db, const QString& name, const QString& value);

} // namespace zorv
