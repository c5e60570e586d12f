// Reading and writing accounts as tab-separated lines.
#include "core/accounts/account_lines.h"

#include <QStringList>

namespace zorv {

std::optional<AccountKind> accountKindNamed(const QString& text) {
    const QString t = text.trimmed();
    const QStringList names = accountKindNames();
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(t, Qt::CaseInsensitive) == 0) return AccountKind(i);
    if (t == QStringLiteral("0") || t == QStringLiteral("1") || t == QStringLiteral("2"))
        return AccountKind(t.toInt());
    return std::nullopt;
}

std::optional<AdjustmentClass> adjustmentClassNamed(const QString& text) {
    const QString t = text.trimmed();
    if (t == QStringLiteral("0")) return AdjustmentClass::None;
    if (t == QStringLiteral("1")) return AdjustmentClass::ByIndices;
    return std::nullopt;
}

std::optional<bool> yesNoNamed(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t == QStringLiteral("si") || t == QStringLiteral("sí") || t == QStringLiteral("s"))
        return true;
    if (t == QStringLiteral("no") || t == QStringLiteral("n")) return false;
    return std::nullopt;
}

QString accountLine(const Account& a) {
    return QStringList{a.code,
                       a.name,
                       a.grouping ? QStringLiteral("S") : QStringLiteral("N"),
                       a.parent,
                       accountKindNames().value(int(a.kind)),
                       QString::number(int(a.adjustment))}
        .join(u'\t');
}

std::optional<Account> accountOfLine(const QString& line) {
    const QStringList f = line.split(u'\t');
    if (f.size() != 6) return std::nullopt;
    const auto kind = accountKindNamed(f[4]);
    const auto adjustment = adjustmentClassNamed(f[5]);
    const auto grouping = yesNoNamed(f[2]);
    if (!kind || !adjustment || !grouping) return std::nullopt;
    return Account{f[0], f[1], *grouping, *kind, f[3], *adjustment};
}

} // namespace zorv
