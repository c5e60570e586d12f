// The safe-text rule names and options are read through: Null gives the default,
// anything else its text without the characters ' < > | and &.
#pragma once

#include "jet/value.h"

#include <QString>

namespace zorv {

QString safeText(const jet::Value& value, const QString& fallback = {});
QString safeText(const QString& text);

} // namespace zorv
