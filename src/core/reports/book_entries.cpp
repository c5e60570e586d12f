// The opening entry's number and the value readers the books share.
#include "core/reports/book_entries.h"

#include "core/db/numbering.h"
#include "jet/database.h"
#include "jet/text.h"

namespace zorv {

qint64 openingEntryOrFirst(qint64 typed) {
    // Only 0 is replaced; every other value, negatives included, is kept.
    return typed == 0 ? 1 : typed;
}

qint64 bookOpeningEntry(jet::Database& exercise) {
    return openingEntryOrFirst(openingEntryNumber(exercise));
}

std::string accountKey(const jet::Value& code) {
    // A Null code gives an empty key, the same key a blank code gives once trimmed.
    if (code.isNull()) return {};
    return jet::foldCase(QString::fromStdString(code.toText()).trimmed().toStdString());
}

std::map<std::string, double> quantitiesByAccount(jet::Database& exercise, const std::string& where,
                                                  const jet::Params& params) {
    jet::Cursor c = exercise.query(
        "SELECT ai.Cuenta, ai.Unidad FROM Asientos_Items AS ai WHERE ai.Unidad <> 0 AND " + where,
        params);
    std::map<std::string, double> units;
    while (c.next())
        units[accountKey(c.value(0))] += c.value(1).toDouble();
    return units;
}

} // namespace zorv
