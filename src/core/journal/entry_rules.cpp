// The rules of a stored entry: numbers, lines, exact balance, postable accounts.
#include "core/journal/entry_rules.h"

#include "core/common/formats.h"

namespace zorv {

namespace {

// The amount of a cell: 0 when empty, nothing when it does not read as an amount.
std::optional<jet::Currency> amountOfCell(const QString& text) {
    // An empty cell is a valid 0, not a fault. Only non-blank text that does not read as an amount
    // gives nothing.
    if (text.trimmed().isEmpty()) return jet::Currency{};
    return cellAmount(text);
}

// `line` is the 0-based work-line index. faultMessage adds 1 when it shows it.
LineFault unreadable(int line, const QString& side, const QString& text) {
    return {line, QStringLiteral("el importe del ") + side + QStringLiteral(" \"") +
                      text.trimmed() + QStringLiteral("\" no es un importe válido")};
}

bool addChecked(jet::Currency& sum, jet::Currency amount) {
    // __builtin_add_overflow stores the wrapped sum and returns true on overflow. This returns
    // false then, and the caller stops using the sum.
    return !__builtin_add_overflow(sum.units, amount.units, &sum.units);
}

} // namespace

qint64 reservedNumber(NumberOwner kind) {
    switch (kind) {
    case NumberOwner::Inflation:
        return kInflationEntry;
    case NumberOwner::Closing:
        return kClosingEntry;
    case NumberOwner::Ordinary:
        break;
    }
    // Reached only for Ordinary, which breaks out of the switch.
    return 0;
}

QString faultMessage(qint64 entry, const LineFault& fault) {
    QString where;
    if (entry != 0) where = QStringLiteral("Asiento ") + entryNumberText(entry);
    if (fault.line >= 0)
        where += (where.isEmpty() ? QStringLiteral("Renglón ") : QStringLiteral(", renglón ")) +
                 QString::number(fault.line + 1);
    return where.isEmpty() ? fault.what : where + QStringLiteral(": ") + fault.what;
}

PostedLines postLines(const std::vector<WorkLine>& lines) {
    PostedLines posted;
    for (int i = 0; i < int(lines.size()); ++i) {
        const WorkLine& line = lines[std::size_t(i)];
        const auto debit = amountOfCell(line.debit), credit = amountOfCell(line.credit);
        // The first faulty work line ends the pass with no lines returned. The debit is checked
        // before the credit, so a line bad on both sides reports DEBE.
        if (!debit) return {{}, unreadable(i, QStringLiteral("DEBE"), line.debit)};
        if (!credit) return {{}, unreadable(i, QStringLiteral("HABER"), line.credit)};
        const QString account = line.account.trimmed();
        const bool hasAmount = debit->units != 0 || credit->units != 0;
        if (account.isEmpty() && hasAmount)
            return {{}, LineFault{i, QStringLiteral("tiene importe y no tiene cuenta")}};
        // Lines with no account and both amounts 0 are dropped silently. `source` keeps the
        // work-line index, so later faults still point at the line the user sees.
        if (account.isEmpty()) continue;
        posted.lines.push_back({account, line.description, *debit, *credit, i});
    }
    return posted;
}

// An empty list also counts as all zero, so a save with no posted lines reports NothingToSave.
bool allZero(const std::vector<PostedLine>& lines) {
    for (const PostedLine& line : lines)
        if (line.debit.units != 0 || line.credit.units != 0) return false;
    return true;
}

std::optional<LineFault> balanceFault(const std::vector<PostedLine>& lines) {
    jet::Currency debit, credit;
    for (const PostedLine& line : lines)
        if (!addChecked(debit, line.debit) || !addChecked(credit, line.credit))
            return LineFault{line.source,
                             QStringLiteral("los totales exceden el rango de la moneda")};
    // The sums are compared in exact currency units, with no rounding tolerance. The message shows
    // them with four decimals.
    if (debit == credit) return std::nullopt;
    return LineFault{-1, QStringLiteral("El total del DEBE (") + formatAmount(debit, 4) +
                             QStringLiteral(") debe ser igual al total del HABER (") +
                             formatAmount(credit, 4) + QStringLiteral(")")};
}

std::optional<QString> accountFaultOf(const ChartLookup& chart, const QString& code) {
    // ChartLookup::account trims the code itself. The message shows the trimmed code too.
    const auto account = chart.account(code);
    const QString which = QStringLiteral(" (cuenta ") + code.trimmed() + QStringLiteral(")");
    if (!account) return QStringLiteral("El código no existe en el plan de cuentas") + which;
    if (!account->postable)
        return QStringLiteral("La cuenta no debe ser una cuenta agrupadora") + which;
    return std::nullopt;
}

std::optional<LineFault> accountFault(const ChartLookup& chart,
                                      const std::vector<PostedLine>& lines) {
    // Lines are checked in order with one chart read each, and the first faulty one wins.
    for (const PostedLine& line : lines)
        if (auto what = accountFaultOf(chart, line.account)) return LineFault{line.source, *what};
    return std::nullopt;
}

std::optional<QString> numberFault(qint64 number, NumberOwner kind) {
    // A reserved kind is accepted only with its own number, so the R.E.I. generator cannot write
    // 9999999 or any ordinary number.
    if (kind != NumberOwner::Ordinary) {
        if (number == reservedNumber(kind)) return std::nullopt;
        return QStringLiteral("El asiento ") + entryNumberText(number) +
               QStringLiteral(" no puede grabarse como asiento reservado");
    }
    // The reserved numbers lie above 9999997, so they are caught here before the range check.
    // Otherwise they would get the generic out-of-range message.
    if (number == kInflationEntry || number == kClosingEntry)
        return QStringLiteral("El número de asiento ") + entryNumberText(number) +
               QStringLiteral(" está reservado para el asiento ") +
               (number == kClosingEntry ? QStringLiteral("de cierre")
                                        : QStringLiteral("de R.E.I.")) +
               QStringLiteral(", que sólo graba su propio proceso");
    if (number >= kFirstOrdinaryEntry && number <= kLastOrdinaryEntry) return std::nullopt;
    // The number is printed without leading zeros, so 0 and 10000000 read as typed.
    return QStringLiteral("El número de asiento ") + QString::number(number) +
           QStringLiteral(" está fuera del rango de los asientos (1 a 9999997)");
}

QString fullRangeMessage() {
    return QStringLiteral("No quedan números de asiento libres: el asiento 9999997 ya existe y "
                          "los números 9999998 y 9999999 están reservados");
}

} // namespace zorv
