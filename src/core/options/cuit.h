// The C.U.I.T. (Argentine tax identification number): its form "99-99999999-9" and its
// check digit, which catches a mistyped digit or two digits swapped.
#pragma once

#include <QString>

#include <optional>

namespace zorv {

// "30-12345678-1" from 11 digits, with or without its dashes; nothing otherwise.
std::optional<QString> cuitText(const QString& value);

// The check digit of the first ten digits (weights 5 4 3 2 7 6 5 4 3 2, modulo 11); nothing
// for the remainder that admits no digit (such numbers are never issued).
std::optional<int> cuitCheckDigit(const QString& tenDigits);

// Why `value` is no C.U.I.T: "El número de C.U.I.T es incorrecto" for a wrong form, "El
// dígito verificador del C.U.I.T es incorrecto" for a wrong last digit; nothing when right.
std::optional<QString> cuitProblem(const QString& value);

// Whether the field holds a C.U.I.T at all: a blank field ("  -        - ") is not set.
bool cuitIsSet(const QString& value);

} // namespace zorv
