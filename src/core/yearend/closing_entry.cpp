// The closing entry: the balances of every account read with one grouped query, the lines
// that close them, and the replacement of the previous closing entry in one transaction.
#include "core/yearend/closing_entry.h"
#include "core/db/field_values.h"

#include "core/common/amount_sums.h"
#include "core/common/formats.h"
#include "core/journal/chart_lookup.h"
#include "core/journal/entry_store.h"
#include "core/journal/transaction_scope.h"
#include "core/reports/grouping_filter.h"

#include <map>

namespace zorv {

namespace {

const QString kUnknownType = QStringLiteral("Tipo de comprobante inexistente");
const QString kUnbalanced = QStringLiteral("El asiento no balancea. No se ha realizado el cierre");

YearEndOutcome refused(const QString& message, Icon icon = Icon::Warning) {
    YearEndOutcome out;
    out.status = YearEndOutcome::Status::Refused;
    out.message = message;
    out.icon = icon;
    return out;
}

// Codes compare as the engine compares text: trimmed and without regard to case.
QString keyOf(const QString& code) {
    return code.trimmed().toUpper();
}

bool exists(jet::Database& db, std::string_view sql) {
    jet::Cursor c = db.query(sql);
    return c.next();
}

// The chart's codes as the user wrote them, by key, in code order.
std::map<QString, QString> chartCodes(jet::Database& db) {
    std::map<QString, QString> codes;
    jet::Cursor c = db.query("SELECT Numero FROM PlanCuentas");
    while (c.next()) {
        const QString code = QString::fromStdString(c.value(0).toText()).trimmed();
        codes.emplace(keyOf(code), code);
    }
    return codes;
}

// Every line of the book but the closing entry's, under the grouping filter on the lines
// alone (on a million lines five times faster than joining each line's header).
std::string linesOfBook(bool groupingEntries) {
    return " FROM Asientos_Items ai WHERE ai.Asiento <> 9999999" +
           groupingFilterOnLines(groupingEntries);
}

std::vector<BlockingLine> linesOnMissingAccounts(jet::Database& db, bool groupingEntries) {
    std::vector<BlockingLine> out;
    jet::Cursor c = db.query("SELECT ai.Asiento, ai.Cuenta, Sum(ai.Debe), Sum(ai.Haber)" +
                             linesOfBook(groupingEntries) +
                             " AND (ai.Debe <> 0 OR ai.Haber <> 0)"
                             " AND Trim(Nz(ai.Cuenta, '')) NOT IN (SELECT Trim(Numero) FROM "
                             "PlanCuentas) GROUP BY ai.Asiento, ai.Cuenta"
                             " ORDER BY ai.Cuenta, ai.Asiento");
    while (c.next())
        out.push_back({c.value(0).toInt(), QString::fromStdString(c.value(1).toText()).trimmed(),
                       moneyOf(c.value(2)) - moneyOf(c.value(3))});
    return out;
}

// Adds the line that brings `balance` to zero.
bool addClosingLine(ClosingPlan& plan, const QString& account, jet::Currency balance) {
    if (balance.units == 0) return true;
    if (balance.units > 0) {
        plan.lines.push_back({account, {}, balance});
        return addChecked(plan.credit, balance);
    }
    const jet::Currency opposite = jet::Currency{} - balance;
    plan.lines.push_back({account, opposite, {}});
    return addChecked(plan.debit, opposite);
}

// The store reads amounts as a user types them; four decimals keep them exact.
WorkLine workLineOf(const ClosingLine& line) {
    const auto text = [](jet::Currency c) {
        return c.units == 0 ? QString() : formatNumber(c, 4, QStringLiteral(","), QString());
    };
    return {line.account, {}, {}, {}, text(line.debit), text(line.credit)};
}

} // namespace

ClosingEntry::ClosingEntry(jet::Database& exercise, Interaction& ui, EntryWriter::Today today)
    : m_db(exercise)
    , m_ui(ui)
    , m_today(std::move(today)) {}

ClosingPlan ClosingEntry::plan(bool groupingEntries) {
    ClosingPlan plan;
    plan.hasAccounts = exists(m_db, "SELECT TOP 1 Numero FROM PlanCuentas");
    plan.hasEntries = exists(m_db, "SELECT TOP 1 Asiento FROM Asientos WHERE Asiento <> 9999999");
    const std::map<QString, QString> chart = chartCodes(m_db);
    // One row per account code, summed by the engine in exact currency.
    std::map<QString, jet::Currency> balances;
    bool unknownCodes = false;
    jet::Cursor c = m_db.query("SELECT ai.Cuenta, Sum(ai.Debe), Sum(ai.Haber)" +
                               linesOfBook(groupingEntries) + " GROUP BY ai.Cuenta");
    while (c.next()) {
        const auto code = chart.find(keyOf(QString::fromStdString(c.value(0).toText())));
        if (code == chart.end()) {
            unknownCodes = true; // listed below
            continue;
        }
        jet::Currency& balance = balances[code->first];
        balance = balance + (moneyOf(c.value(1)) - moneyOf(c.value(2)));
    }
    for (const auto& [key, balance] : balances)
        if (!addClosingLine(plan, chart.at(key), balance)) plan.overflow = true;
    if (unknownCodes) plan.missing = linesOnMissingAccounts(m_db, groupingEntries);
    return plan;
}

YearEndOutcome ClosingEntry::generate(const QString& type, bool groupingEntries) {
    try {
        ChartLookup chart(m_db, m_ui);
        if (type.trimmed().isEmpty() || !chart.entryType(type.trimmed()))
            return refused(kUnknownType);
        if (m_ui.ask(QStringLiteral("¿Desea generar el asiento de cierre?"), Buttons::YesNo) !=
            Answer::Yes) {
            YearEndOutcome out;
            out.status = YearEndOutcome::Status::Declined;
            return out;
        }
        m_ui.showWait(QStringLiteral("Espere, por favor.."));
        m_ui.setBusy(true);
        YearEndOutcome out =
            RetryRule(m_ui).run([&] { return generateChecked(type.trimmed(), groupingEntries); });
        m_ui.setBusy(false);
        m_ui.hideWait();
        return out;
    } catch (const RetryCancelled&) {
        m_ui.setBusy(false);
        m_ui.hideWait();
        return {};
    }
}

// One transaction: read the balances, check them, drop the old entry, write the new one.
YearEndOutcome ClosingEntry::generateChecked(const QString& type, bool groupingEntries) {
    TransactionScope transaction(m_db);
    const ClosingPlan closing = plan(groupingEntries);
    if (!closing.hasAccounts) return refused(QStringLiteral("No hay cuentas"), Icon::Information);
    if (!closing.hasEntries) return refused(QStringLiteral("No hay asientos registrados"));
    if (!closing.missing.empty()) {
        YearEndOutcome out =
            refused(kUnbalanced +
                    QStringLiteral("\n\nRenglones en cuentas que no existen en el plan de "
                                   "cuentas:\n") +
                    blockingLinesText(closing.missing));
        out.blocking = closing.missing;
        return out;
    }
    if (closing.overflow || closing.debit != closing.credit) return refused(kUnbalanced);
    EntryStore store(m_db, m_ui, m_today);
    store.writer().remove(kClosingEntry);
    if (closing.lines.empty()) {
        transaction.commit(); // every account already at zero: no closing entry is left
        YearEndOutcome out;
        out.status = YearEndOutcome::Status::Generated;
        out.message = QStringLiteral("El asiento ha sido generado");
        out.icon = Icon::Information;
        return out;
    }
    std::vector<WorkLine> lines;
    for (const ClosingLine& line : closing.lines)
        lines.push_back(workLineOf(line));
    const EntryHeader header{kClosingEntry, closingDate(), QStringLiteral("ASIENTO DE CIERRE"),
                             type, QStringLiteral("N")};
    const SaveResult saved =
        store.saveReservedEntry(NumberOwner::Closing, SaveMode::Add, header, lines);
    if (saved.status == SaveResult::Status::Cancelled) return {}; // rolled back on leaving
    if (!saved.saved()) return refused(saved.message, saved.icon);
    transaction.commit();
    YearEndOutcome out;
    out.status = YearEndOutcome::Status::Generated;
    out.message = QStringLiteral("El asiento ha sido generado");
    out.icon = Icon::Information;
    out.number = kClosingEntry;
    out.lines = qint64(closing.lines.size());
    return out;
}

jet::DateTime ClosingEntry::closingDate() {
    jet::Cursor c = m_db.query("SELECT EjerFecha2 FROM Opciones");
    if (c.next() && !c.value(0).isNull()) return c.value(0).toDate();
    return todayBy(m_today);
}

} // namespace zorv
