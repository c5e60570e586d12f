// Null read as empty text or zero money.
#include "core/db/field_values.h"

namespace zorv {

QString textOf(const jet::Value& value) {
    return value.isNull() ? QString() : QString::fromStdString(value.toText());
}

jet::Currency moneyOf(const jet::Value& value) {
    return value.isNull() ? jet::Currency{} : value.toCurrency();
}

} // namespace zorv
