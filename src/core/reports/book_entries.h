// What the books (journal book, trial balance, balance, balancing control) agree on about
// entries: the opening entry's number, and the small readers and writers of work-table
// values they all use. They also count the same entries: every entry of the period that
// passes the grouping filter, the R.E.I. entry 9999998 included, so that the trial balance
// and the balance of a period add up to the journal book of that period.
#pragma once

#include "core/db/field_values.h"
#include "jet/value.h"

#include <QString>

#include <map>
#include <string>

namespace jet {
class Database;
class Params;
} // namespace jet

namespace zorv {

// The opening entry's number as the books take it: AsiAper of Opciones, where 0, Null or
// no row means entry 1. Throws jet::Error when Opciones cannot be read.
qint64 bookOpeningEntry(jet::Database& exercise);
// A typed opening entry number: 0 (blank included) means entry 1 as in the options.
qint64 openingEntryOrFirst(qint64 typed);

// An account code as the books match it: trimmed and without case, as Jet compares text.
std::string accountKey(const jet::Value& code);

// The quantities (Unidad) of the lines that `where` (a condition on `Asientos_Items AS ai`,
// with `params`) selects, summed by account key. Few lines carry one and the lines' account
// index does not hold them: one pass over the table, testing the quantity before anything
// else (a date comparison costs more), is many times faster than looking every line's row
// up through that index.
std::map<std::string, double> quantitiesByAccount(jet::Database& exercise, const std::string& where,
                                                  const jet::Params& params);

namespace work {
inline jet::Value text(const QString& s) {
    return jet::Value::text(s.toStdString());
}
inline jet::Value money(jet::Currency c) {
    return jet::Value::currency(c);
}
inline jet::Value integer(qint64 v) {
    return jet::Value::integer(v);
}
} // namespace work

} // namespace zorv
