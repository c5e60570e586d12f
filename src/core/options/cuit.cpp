// The form and the check digit of a C.U.I.T.
#include "core/options/cuit.h"

#include <array>

namespace zorv {

// The dashed form is accepted only with dashes at positions 2 and 11: "30-71234567-1" becomes
// "30712345671" and is then dashed again. Both forms therefore give the same text, and 11 digits
// are required either way.
std::optional<QString> cuitText(const QString& value) {
    QString digits = value.trimmed();
    if (digits.size() == 13 && digits[2] == u'-' && digits[11] == u'-')
        digits = digits.left(2) + digits.mid(3, 8) + digits.mid(12);
    if (digits.size() != 11) return std::nullopt;
    for (const QChar c : digits)
        if (!c.isDigit()) return std::nullopt;
    return digits.left(2) + u'-' + digits.mid(2, 8) + u'-' + digits.mid(10);
}

// Each digit is multiplied by its weight and the sum taken modulo 11, and the digit is 11 minus
// that remainder. A remainder of 0 gives 11, which is stored as 0; a remainder of 1 gives 10,
// which has no digit.
std::optional<int> cuitCheckDigit(const QString& tenDigits) {
    static constexpr std::array<int, 10> kWeights{5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    if (tenDigits.size() != 10) return std::nullopt;
    int sum = 0;
    for (std::size_t i = 0; i < kWeights.size(); ++i)
        sum += tenDigits[qsizetype(i)].digitValue() * kWeights[i];
    const int digit = 11 - sum % 11;
    if (digit == 11) return 0;
    if (digit == 10) return std::nullopt;
    return digit;
}

std::optional<QString> cuitProblem(const QString& value) {
    const std::optional<QString> text = cuitText(value);
    if (!text) return QStringLiteral("El número de C.U.I.T es incorrecto");
    // The first ten digits: the two before the first dash and the eight after it.
    const QString digits = text->left(2) + text->mid(3, 8);
    const std::optional<int> check = cuitCheckDigit(digits);
    if (!check || *check != text->back().digitValue())
        return QStringLiteral("El dígito verificador del C.U.I.T es incorrecto");
    return std::nullopt;
}

// Any digit at all counts as set, so a half-typed number is then refused by cuitProblem instead of
// being ignored.
bool cuitIsSet(const QString& value) {
    for (const QChar c : value)
        if (c.isDigit()) return true;
    return false;
}

} // namespace zorv
