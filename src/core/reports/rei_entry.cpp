// The R.E.I. entry: checks, the lines from the adjustment, and the save through the store,
// all inside one transaction so that what was checked is what is written.
#include "core/reports/rei_entry.h"

#include "core/common/retry.h"
#include "core/journal/chart_lookup.h"
#include "core/journal/entry_rules.h"
#include "core/journal/entry_store.h"
#include "core/journal/transaction_scope.h"
#include "core/reports/book_entries.h"
#include "jet/database.h"

namespace zorv {
namespace {

// This text serves as the description of every line and of the entry header.
const char* const kLineText = "ASIENTO R.E.I.";

// A refusal carries no lines and uses the warning icon unless the caller passes another.
ReiResult refused(const QString& message, Icon icon = Icon::Warning) {
    return {ReiResult::Status::Refused, message, icon, {}};
}

// A zero amount leaves its cell empty, so a line shows only its debit or only its credit. A line
// with both amounts zero shows neither.
WorkLine lineOf(const QString& account, jet::Currency debit, jet::Currency credit) {
    return {account,
            {},
            {},
            QString::fromUtf8(kLineText),
            debit.units ? cellText(debit) : QString(),
            credit.units ? cellText(credit) : QString()};
}

// The message covers an account that is absent from the chart or not postable. No message means
// the account can be used.
std::optional<QString> reiAccountFault(jet::Database& db, const QString& rei) {
    const auto account = ChartLookup(db).account(rei);
    if (!account)
        return QStringLiteral("La cuenta R.E.I. ") + rei +
               QStringLiteral(" no existe en el plan de cuentas");
    if (!account->postable)
        return QStringLiteral("La cuenta R.E.I. ") + rei + QStringLiteral(" no es imputable");
    return std::nullopt;
}

// The entry exists when at least one Asientos row carries the reserved number.
bool entryExists(jet::Database& db) {
    jet::Cursor c = db.query("SELECT Count(*) FROM Asientos WHERE Asiento = ?",
                             {jet::Value::integer(kInflationEntry)});
    return c.next() && c.value(0).toInt() > 0;
}

// Codes are trimmed and ordered by Numero, so the lines come out in account order.
std::vector<QString> adjustableAccounts(jet::Database& db) {
    std::vector<QString> out;
    jet::Cursor c =
        db.query("SELECT Numero FROM PlanCuentas WHERE TipoAjuste = '1' ORDER BY Numero");
    while (c.next())
        out.push_back(textOf(c.value(0)).trimmed());
    return out;
}

QString existsMessage() {
    return QStringLiteral("El asiento 9999998 ya existe. No se puede generar el asiento R.E.I.");
}

// Only Saved yields Generated with the lines. NothingToSave is refused with an information icon,
// and a duplicate number reuses the exists message. Any other failure appends the store's own
// message.
ReiResult saved(const SaveResult& s, std::vector<WorkLine> lines) {
    using S = SaveResult::Status;
    switch (s.status) {
    case S::Saved:
        return {ReiResult::Status::Generated, ReiEntry::generatedMessage(), Icon::Information,
                std::move(lines)};
    case S::NothingToSave:
        return refused(QStringLiteral("Ninguna cuenta ajustable tiene diferencia de ajuste: no "
                                      "hay asiento R.E.I. para generar"),
                       Icon::Information);
    case S::DuplicateNumber:
        return refused(existsMessage());
    case S::Cancelled:
        return {ReiResult::Status::Cancelled, {}, Icon::None, {}};
    default:
        return refused(QStringLiteral("No se pudo grabar el asiento R.E.I.: ") + s.message);
    }
}

} // namespace

ReiEntry::ReiEntry(jet::Database& exercise, Interaction& ui)
    : m_db(exercise)
    , m_ui(ui) {}

QString ReiEntry::generatedMessage() {
    return QStringLiteral("Asiento R.E.I. 9999998 generado");
}

// Each retry attempt opens its own transaction scope and commits only a Generated result, so the
// checks and the write see the same data. A RetryCancelled becomes Cancelled.
ReiResult ReiEntry::generate(const AdjustedRequest& request) {
    try {
        return RetryRule(m_ui).run([&] {
            TransactionScope transaction(m_db);
            ReiResult result = build(request);
            if (result.status == ReiResult::Status::Generated) transaction.commit();
            return result;
        });
    } catch (const RetryCancelled&) {
        return {ReiResult::Status::Cancelled, {}, Icon::None, {}};
    }
}

// The cheap checks on the account, the existing entry and the adjustable list run before
// computeAdjustment reads the book.
ReiResult ReiEntry::build(const AdjustedRequest& request) {
    QString rei;
    if (auto missing = reiAccountMissing(m_db, rei)) return refused(*missing, Icon::Information);
    if (auto fault = reiAccountFault(m_db, rei)) return refused(*fault);
    if (entryExists(m_db)) return refused(existsMessage());
    const std::vector<QString> adjustable = adjustableAccounts(m_db);
    if (adjustable.empty())
        return refused(QStringLiteral("No hay ninguna cuenta definida como ajustable"));
    const Adjustment adj = computeAdjustment(m_db, request, m_ui);
    if (adj.refusal) return refused(*adj.refusal);

    // Codes are compared through accountKey, the same key the adjustment map uses, so spacing
    // differences in a code do not hide a match.
    const std::string reiKey = accountKey(jet::Value::text(rei.toStdString()));
    std::vector<WorkLine> lines;
    jet::Currency debits, credits;
    for (const QString& code : adjustable) {
        const std::string key = accountKey(jet::Value::text(code.toStdString()));
        if (key == reiKey) continue; // the R.E.I. account is never restated
        const auto found = adj.accounts.find(key);
        if (found == adj.accounts.end()) continue; // no movements: nothing to carry
        // The booked balance is rounded half to even to cents, and the adjusted one is taken to 2
        // decimals. For example, recorded 100.00 and adjusted 112.35 give a debit of 12.35.
        // Adjusted 90.00 gives a credit of 10.00 (recorded minus adjusted). A zero difference adds
        // no line.
        const jet::Currency recorded = centsHalfEven(found->second.booked);
        const jet::Currency adjusted = found->second.adjusted.toCurrency(2);
        const jet::Currency difference = adjusted - recorded;
        if (difference.units > 0) {
            lines.push_back(lineOf(code, difference, {}));
            debits = debits + difference;
        } else if (difference.units < 0) {
            const jet::Currency credit = recorded - adjusted;
            lines.push_back(lineOf(code, {}, credit));
            credits = credits + credit;
        }
    }
    // The R.E.I. line balances the entry. With debits 12.35 and credits 10.00, d is 2.35 and is
    // credited. A negative d is instead debited as credits minus debits.
    const jet::Currency d = debits - credits;
    lines.push_back(d.units >= 0 ? lineOf(rei, {}, d) : lineOf(rei, credits - debits, {}));

    EntryHeader header;
    header.number = kInflationEntry;
    // The entry is dated the last day of the request, with time 0.
    header.date = jet::DateTime{request.to.days, 0};
    header.description = QString::fromUtf8(kLineText);
    header.type = QStringLiteral("AD");
    const SaveResult s =
        EntryStore(m_db, m_ui)
            .saveReservedEntry(NumberOwner::Inflation, SaveMode::Add, header, lines);
    return saved(s, std::move(lines));
}

} // namespace zorv
