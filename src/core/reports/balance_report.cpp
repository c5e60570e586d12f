// The plain balance: its amounts (B3), the missing-account check (B4) and the tree.
#include "core/reports/balance_report.h"

#include "core/reports/book_entries.h"
#include "core/reports/grouping_filter.h"
#include "jet/database.h"

namespace zorv {

// Both bounds are bound as dates: the upper one is midnight of the day after `to`, taken with `<`.
// For example, with `to` on day 45000 the bound is day 45001 at 0:00, so a line stamped 45000 at
// 18:00 is counted.
BalanceAmounts periodBalances(jet::Database& exercise, const BalanceRequest& r) {
    jet::Params p;
    p.add(jet::Value::date(r.from));
    // Dates are compared by day: a line stamped with a time on the last day is in.
    p.add(jet::Value::date(jet::DateTime{r.to.days + 1, 0}));
    const std::string period =
        "ai.Fecha >= ? AND ai.Fecha < ?" + groupingFilterOnLines(r.groupingEntries);
    // The amounts come from the account index alone, which holds them.
    jet::Cursor c = exercise.query("SELECT ai.Cuenta, Sum(ai.Debe), Sum(ai.Haber) FROM "
                                   "Asientos_Items AS ai WHERE " +
                                       period + " GROUP BY ai.Cuenta",
                                   p);
    BalanceAmounts out;
    // Codes are merged by accountKey, so "ab1 " and "AB1" land in one entry. That is why each row
    // adds to the entry instead of overwriting it.
    while (c.next()) {
        BalanceAmount& a = out[accountKey(c.value(0))];
        a.saldo = a.saldo + moneyOf(c.value(1)) - moneyOf(c.value(2));
    }
    // The quantities use the same period condition and parameters, so they cover the same lines as
    // the sums above.
    for (const auto& [key, units] : quantitiesByAccount(exercise, period, p))
        out[key].unidad += units;
    return out;
}

// Whether some line names a code the chart lacks. The distinct codes are few: each is found
// by one seek on the lines' account index for the code after the last one, instead of
// reading the whole index.
bool anyLineOnMissingAccount(jet::Database& exercise) {
    // Each pass seeks the smallest code greater than the previous one. The loop visits each
    // distinct code once in order and ends with false once no greater code exists.
    jet::Prepared nextCode = exercise.prepare(
        "SELECT TOP 1 Cuenta FROM Asientos_Items WHERE Cuenta > ? ORDER BY Cuenta");
    jet::Prepared inChart = exercise.prepare("SELECT Count(*) FROM PlanCuentas WHERE Numero = ?");
    jet::Value last = jet::Value::text("");
    for (;;) {
        jet::Cursor code = nextCode.query({last});
        if (!code.next()) return false;
        last = code.value(0);
        // Codes that trim to blank are skipped without a chart lookup. The listing query below
        // leaves them out too, so the two checks agree.
        if (textOf(last).trimmed().isEmpty()) continue;
        jet::Cursor found = inChart.query({last});
        // A lookup with no row, or a count of 0, means the chart lacks the code. The first such
        // code ends the scan.
        if (!found.next() || found.value(0).toInt() == 0) return true;
    }
}

bool confirmMissingAccounts(jet::Database& exercise, Interaction& ui) {
    // The join runs only after the cheap scan has found a missing code.
    if (!anyLineOnMissingAccount(exercise)) return true;
    jet::Cursor c = exercise.query(
        "SELECT ai.Asiento, ai.Cuenta FROM Asientos_Items AS ai LEFT JOIN PlanCuentas AS p "
        "ON ai.Cuenta = p.Numero WHERE p.Numero Is Null AND Trim(ai.Cuenta) <> '' "
        "ORDER BY ai.Asiento, ai.ID");
    while (c.next()) {
        const QString question = QStringLiteral("El asiento ") + textOf(c.value(0)) +
                                 QStringLiteral(" tiene una imputación a una cuenta que no "
                                                "existe\rCuenta: ") +
                                 textOf(c.value(1)) +
                                 QStringLiteral("\r¿Desea continuar de todos modos?");
        // Every offending line is asked about, one by one, in entry and line order. The first
        // answer other than Ok stops the balance.
        if (ui.ask(question, Buttons::OkCancel, Icon::Warning) != Answer::Ok) return false;
    }
    return true;
}

BalanceReport::BalanceReport(jet::Database& exercise, jet::Database& scratch, Interaction& ui)
    : m_exercise(exercise)
    , m_scratch(scratch)
    , m_ui(ui) {}

ReportOutcome BalanceReport::build(const BalanceRequest& request, Progress& progress) {
    return buildWorkTable(m_scratch, m_ui, progress,
                          [&](WorkTableBuild& build) { return fill(request, build); });
}

// Informe is dropped and recreated before any check. An early Nothing therefore leaves an empty
// table, not the rows of an earlier report.
ReportOutcome BalanceReport::fill(const BalanceRequest& request, WorkTableBuild& build) {
    BalanceTree::create(build);
    const BalanceTree tree(m_exercise);
    if (tree.empty()) return build.nothing(QStringLiteral("No hay cuentas"));
    const BalanceAmounts amounts = periodBalances(m_exercise, request);
    if (amounts.empty()) return build.nothing(QStringLiteral("No hay movimientos"));
    if (!confirmMissingAccounts(m_exercise, m_ui)) return build.declined();

    return fillBalanceTree(build, tree, amounts, request.fromAccount, request.toAccount,
                           QStringLiteral("Balance"));
}

// `label` names the progress, and its total is the chart's account count. The tree calls `step`
// once per account.
ReportOutcome fillBalanceTree(WorkTableBuild& build, const BalanceTree& tree,
                              const BalanceAmounts& amounts, const QString& fromAccount,
                              const QString& toAccount, const QString& label) {
    build.start(tree.accountCount(), label);
    bool error = false;
    const auto rows = tree.rows(
        amounts, fromAccount, toAccount, [&](qint64 done) { return build.step(done); }, error);
    // The error test must come first: `rows` is empty both after a roll-up error and after a stop.
    if (error) return build.nothing(QStringLiteral("Error de sumarización"), Icon::Warning);
    if (!rows) return ReportOutcome::Cancelled;
    BalanceTree::write(build, *rows);
    return ReportOutcome::Built;
}

bool hasOptionsRow(jet::Database& exercise) {
    jet::Cursor c = exercise.query("SELECT Count(*) FROM Opciones");
    // No result row and a count of 0 both give false.
    return c.next() && c.value(0).toInt() > 0;
}

ReportHandOff balanceHandOff(const QString& exerciseName, const QString& fromDate,
                             const QString& toDate, bool excelColumns) {
    return {
        QStringLiteral("Balance"),
        TemplateFolder::DataRoot,
        excelColumns ? QStringLiteral("Balance2.Rpt") : QStringLiteral("Balance.Rpt"),
        {reportCompanyFormula(exerciseName),
         QStringLiteral("Fechas = 'Desde ") + fromDate + QStringLiteral(" Hasta ") + toDate + u'\'',
         QStringLiteral("Titulo = 'Balance'"), QStringLiteral("Subtitulo = ''"),
         QStringLiteral("Linea = ''")}};
}

} // namespace zorv
