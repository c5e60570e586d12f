// Accounts as lines of text, one field per tab: code, name, grouping (S/N), parent, kind
// ("Otras", "Resultado", "Financieras") and adjustment class (0/1). The form of
// 'zorv-cli account list' and 'load', and of the model chart shipped with the program.
#pragma once

#include "core/accounts/chart_of_accounts.h"

#include <QString>

#include <optional>

namespace zorv {

// A kind by its name in the window's list (without case) or its digit.
std::optional<AccountKind> accountKindNamed(const QString& text);
// "0" or "1".
std::optional<AdjustmentClass> adjustmentClassNamed(const QString& text);
// "S", "Sí", "Si" or "N", "No", without case.
std::optional<bool> yesNoNamed(const QString& text);

QString accountLine(const Account& account);
// A line read back; nothing when it has not six fields or a field does not read.
std::optional<Account> accountOfLine(const QString& line);

} // namespace zorv
