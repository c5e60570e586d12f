// The year-end walk: checks over both exercises, then the two generators, then the summary.
#include "core/yearend/year_end_walk.h"

#include "core/common/formats.h"
#include "core/db/database_file.h"
#include "core/db/field_values.h"
#include "core/journal/book_check.h"
#include "core/journal/chart_lookup.h"
#include "core/yearend/closing_entry.h"

#include <QFileInfo>

namespace zorv {

namespace {

// Only the header row in Asientos is checked; its lines are not looked at.
bool hasEntry(jet::Database& db, qint64 number) {
    jet::Cursor c =
        db.query("SELECT Asiento FROM Asientos WHERE Asiento = ?", {jet::Value::integer(number)});
    return c.next();
}

// A missing row, a Null or a 0 gives 1, as openingOptions does, so the check looks at the number
// the opening would use.
qint64 openingNumber(jet::Database& db) {
    jet::Cursor c = db.query("SELECT AsiAper FROM Opciones");
    const qint64 n = c.next() && !c.value(0).isNull() ? c.value(0).toInt() : 0;
    return n == 0 ? 1 : n;
}

} // namespace

YearEndWalk::YearEndWalk(jet::Database& from, jet::Database& to, jet::Database& scratch,
                         Interaction& ui)
    : m_from(from)
    , m_to(to)
    , m_scratch(scratch)
    , m_ui(ui) {}

// Collects every problem instead of stopping at the first. Only the same-file case returns alone,
// since the other checks would then read one exercise as both years.
QStringList YearEndWalk::check(const YearEndWalkRequest& r) {
    RetryRule rule(m_ui);
    QStringList problems;
    const QString from = QFileInfo(QString::fromStdString(m_from.path())).canonicalFilePath();
    if (from == QFileInfo(QString::fromStdString(m_to.path())).canonicalFilePath())
        return {QStringLiteral(
            "No se puede seleccionar el mismo ejercicio con el que se está trabajando")};
    for (const BookProblem& p : rule.run([&] { return checkBook(m_from); }))
        problems << QStringLiteral("Ejercicio que cierra: ") + problemText(p);
    // When `withoutInflation` is set, the R.E.I. check is skipped.
    if (!r.withoutInflation && !rule.run([&] { return hasEntry(m_from, kInflationEntry); }))
        problems << QStringLiteral("Falta el asiento R.E.I. 9999998: genérelo o indique que el "
                                   "ejercicio no lo lleva");
    // The entry type is looked up in the year that ends, where the closing entry is written.
    if (!rule.run([&] { return ChartLookup(m_from).entryType(r.type.trimmed()).has_value(); }))
        problems << QStringLiteral("Tipo de comprobante inexistente: ") + r.type.trimmed();
    // A throwaway OpeningEntry asks for the options; its own retry rule may throw RetryCancelled,
    // which reaches run().
    if (const auto options = OpeningEntry(m_to, m_scratch, m_ui).optionsProblem())
        problems << QStringLiteral("Ejercicio nuevo: ") + *options;
    // The same plan that generate computes, but read here without writing; generate reads it again
    // inside its own transaction.
    const ClosingPlan plan =
        rule.run([&] { return ClosingEntry(m_from, m_ui).plan(r.groupingEntries); });
    if (!plan.missing.empty())
        problems << QStringLiteral("Renglones en cuentas que no existen en el plan:\n") +
                        blockingLinesText(plan.missing);
    const ChartLookup next(m_to, m_ui);
    // Every line to close is checked, including result accounts that the opening will not carry.
    for (const ClosingLine& line : plan.lines)
        if (const auto account = next.account(line.account); !account || !account->postable)
            problems << QStringLiteral("La cuenta ") + line.account +
                            QStringLiteral(" no existe o no es imputable en el ejercicio nuevo");
    if (rule.run([&] { return hasEntry(m_to, openingNumber(m_to)); }))
        problems << QStringLiteral("Ya existe un asiento de apertura creado. Eliminelo para "
                                   "poder crearlo de nuevo");
    return problems;
}

// The closing is committed before the opening starts, so a refused opening leaves the new closing
// entry written in `from`.
YearEndWalkResult YearEndWalk::run(const YearEndWalkRequest& r) {
    YearEndWalkResult out;
    try {
        out.problems = check(r);
    } catch (const RetryCancelled&) {
        out.problems << QStringLiteral("Operación cancelada");
    }
    if (!out.problems.isEmpty()) return out;
    // generate asks its own question; a No gives an outcome that is not generated and has an empty
    // message.
    const YearEndOutcome closed = ClosingEntry(m_from, m_ui).generate(r.type, r.groupingEntries);
    if (!closed.generated()) {
        out.problems << QStringLiteral("Asiento de cierre: ") + closed.message;
        return out;
    }
    const YearEndOutcome opened =
        OpeningEntry(m_to, m_scratch, m_ui).generate(r.source, r.password);
    if (!opened.generated()) {
        out.problems << QStringLiteral("Asiento de apertura: ") + opened.message;
        return out;
    }
    out.done = true;
    out.summary.closingLines = closed.lines;
    // The summary reads the closing entry back as it was written and sorts its lines by `to`'s
    // chart. Accounts with kind 0 count as carried; all others, including codes missing from `to`,
    // go to the result. For example, revenue with a credit balance of 500 is closed by a debit of
    // 500, which adds +500 to the result as a profit.
    const std::map<QString, qint64> kinds = kindsOf(m_to);
    jet::Cursor lines =
        m_from.query("SELECT Cuenta, Debe, Haber FROM Asientos_Items WHERE Asiento = 9999999");
    while (lines.next()) {
        const QString account = textOf(lines.value(0)).trimmed();
        const jet::Currency debit = moneyOf(lines.value(1)), credit = moneyOf(lines.value(2));
        const auto kind = kinds.find(account.toUpper());
        if (kind != kinds.end() && kind->second == 0) {
            ++out.summary.carriedLines;
            out.summary.carriedDebits = out.summary.carriedDebits + credit; // sides swap
        } else {
            out.summary.result = out.summary.result + (debit - credit);
        }
    }
    // CuentaAper is shown as stored in Opciones, trimmed but not matched against the chart.
    jet::Cursor options = m_to.query("SELECT CuentaAper FROM Opciones");
    if (options.next()) out.summary.accumulatedAccount = textOf(options.value(0)).trimmed();
    return out;
}

// `m_from` is declared before `m_walk`, so the file is open before the walk binds to it; a failed
// open throws out of the constructor.
YearEndWalkFromFile::YearEndWalkFromFile(jet::Database& to, jet::Database& scratch, Interaction& ui,
                                         const QString& fromPath, const std::string& password)
    : m_from(openDatabaseFile(fromPath.toStdString(), password))
    , m_walk(*m_from, to, scratch, ui) {}

YearEndWalkFromFile::~YearEndWalkFromFile() = default;

// The last three values go through a single arg call, so text inside an account code or an amount
// is never read as a placeholder.
QString summaryText(const YearEndSummary& s) {
    return QStringLiteral("Asiento de cierre: %1 renglones\n"
                          "Saldos trasladados a la apertura: %2 cuentas, total del Debe %3\n"
                          "Resultado del ejercicio refundido en la cuenta %4: %5")
        .arg(s.closingLines)
        .arg(s.carriedLines)
        .arg(formatAmount(s.carriedDebits), s.accumulatedAccount, formatAmount(s.result));
}

} // namespace zorv
