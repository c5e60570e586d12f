// The working paper: one row per adjustable account and month from the adjustment.
#include "core/reports/adjustment_paper.h"

#include "core/common/formats.h"
#include "core/currency/inflation_indices.h"
#include "core/reports/book_entries.h"
#include "jet/database.h"

#include <map>

namespace zorv {
namespace {

// There is one row per adjustable account and month, and the Tot columns repeat the account's
// totals on each of its rows.
const char* const kCreate =
    "Create Table Informe (Cuenta TEXT(8), Nombre TEXT(100), Mes TEXT(30), Historico CURRENCY, "
    "Indice CURRENCY, Coeficiente DOUBLE, Reexpresado CURRENCY, Diferencia CURRENCY, "
    "TotHistorico CURRENCY, TotReexpresado CURRENCY, TotDiferencia CURRENCY)";

// The map is keyed by accountKey, so the paper is written in key order. The code is trimmed, and
// the name is kept as stored.
std::map<std::string, std::pair<QString, QString>> chartNames(jet::Database& db) {
    std::map<std::string, std::pair<QString, QString>> out;
    jet::Cursor c = db.query("SELECT Numero, Nombre FROM PlanCuentas ORDER BY Numero");
    while (c.next())
        out[accountKey(c.value(0))] = {textOf(c.value(0)).trimmed(), textOf(c.value(1))};
    return out;
}

// The split-off opening entry shows as "Apertura (<month> <year>)", and ordinary months as
// "<month> <year>".
QString monthText(const AdjustedMonth& m) {
    const QString name = monthName(m.month) + u' ' + QString::number(m.year);
    return m.opening ? QStringLiteral("Apertura (") + name + u')' : name;
}

} // namespace

AdjustmentPaper::AdjustmentPaper(jet::Database& exercise, jet::Database& scratch, Interaction& ui)
    : m_exercise(exercise)
    , m_scratch(scratch)
    , m_ui(ui) {}

ReportOutcome AdjustmentPaper::build(const AdjustedRequest& request, Progress& progress) {
    return buildWorkTable(m_scratch, m_ui, progress,
                          [&](WorkTableBuild& build) { return fill(request, build); });
}

ReportOutcome AdjustmentPaper::fill(const AdjustedRequest& given, WorkTableBuild& build) {
    build.recreate("Informe", kCreate);
    AdjustedRequest request = given;
    fillAccountRange(m_exercise, request.fromAccount, request.toAccount);
    const Adjustment adj = computeAdjustment(m_exercise, request, m_ui);
    if (adj.refusal) return build.nothing(*adj.refusal, Icon::Warning);
    m_closingIndex = adj.closingIndex;
    const auto names = chartNames(m_exercise);
    // The range ends go through accountKey so they compare with the map's keys. Both ends are
    // inclusive.
    const std::string from = accountKey(jet::Value::text(request.fromAccount.toStdString()));
    const std::string to = accountKey(jet::Value::text(request.toAccount.toStdString()));
    build.write();
    jet::Prepared insert = m_scratch.prepare(
        "INSERT INTO Informe (Cuenta, Nombre, Mes, Historico, Indice, Coeficiente, Reexpresado, "
        "Diferencia, TotHistorico, TotReexpresado, TotDiferencia) VALUES (?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?)");
    // Progress counts chart accounts, not paper rows.
    build.start(qint64(names.size()), QStringLiteral("Planilla de ajuste"));
    qint64 done = 0, rows = 0;
    for (const auto& [key, name] : names) {
        if (!build.step(++done)) return ReportOutcome::Cancelled;
        const auto found = adj.accounts.find(key);
        // An account is skipped when it is outside the range, has no movements in the period, or
        // is not adjustable.
        if (key < from || key > to || found == adj.accounts.end() || !found->second.adjustable)
            continue;
        const AdjustedAccount& a = found->second;
        // This is the sum of the months' cent-rounded days, the same amounts that were restated.
        jet::Currency historical;
        for (const AdjustedMonth& m : a.months)
            historical = historical + m.historical;
        // The account's fine sum is rounded once to cents, so the rounded monthly rows need not
        // add up to it. For example, three months of 33.333… each show 33.33 (99.99 in all), while
        // TotReexpresado shows 100.00.
        const jet::Currency restated = a.adjusted.toCurrency(2);
        for (const AdjustedMonth& m : a.months) {
            const jet::Currency monthRestated = m.restated.toCurrency(2);
            // Coeficiente is closing index ÷ month index as a double (150 ÷ 120 = 1.25).
            // Diferencia is the month's rounded restatement minus its historical amount.
            insert.execute({work::text(name.first), work::text(name.second),
                            work::text(monthText(m)), work::money(m.historical),
                            work::money(m.index),
                            jet::Value::dbl(adj.closingIndex.toDouble() / m.index.toDouble()),
                            work::money(monthRestated), work::money(monthRestated - m.historical),
                            work::money(historical), work::money(restated),
                            work::money(restated - historical)});
            ++rows;
        }
    }
    // This is also reached when every adjustable account lies outside the range.
    if (rows == 0)
        return build.nothing(QStringLiteral("No hay cuentas ajustables con movimientos"));
    return ReportOutcome::Built;
}

// PlanillaAjuste.Rpt is taken from the program directory, whereas the adjusted balance's template
// comes from the data root.
ReportHandOff adjustmentPaperHandOff(const QString& exerciseName, const AdjustedRequest& r,
                                     jet::Currency closingIndex) {
    return {QStringLiteral("Planilla de ajuste"),
            TemplateFolder::ProgramDirectory,
            QStringLiteral("PlanillaAjuste.Rpt"),
            {reportCompanyFormula(exerciseName),
             QStringLiteral("Fechas = 'Desde el ") + formatDate(r.from) +
                 QStringLiteral(" Hasta el ") + formatDate(r.to) + u'\'',
             QStringLiteral("Linea = 'Índice de ") + monthName(r.closingMonth) +
                 QStringLiteral(" de ") + QString::number(r.closingYear) + QStringLiteral(": ") +
                 formatAmount(closingIndex, 4) + u'\''}};
}

} // namespace zorv
