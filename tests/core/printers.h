// Lets GoogleTest print Qt strings and SQL-layer values in failure messages.
#pragma once

#include "jet/value.h"

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace jet {
inline void PrintTo(const DateTime& date, std::ostream* os) {
    *os << date.toStorage();
}
inline void PrintTo(const Currency& amount, std::ostream* os) {
    *os << amount.toString();
}
} // namespace jet
