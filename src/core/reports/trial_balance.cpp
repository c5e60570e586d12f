// The trial balance's work table. The sums of every account come from one grouped query
// over the lines up to the end of the period (the balance before it and the period's
// debits and credits side by side), not from two queries per account: the rows are the
// same and a year of a large book is read once.
#include "core/reports/trial_balance.h"

#include "core/common/formats.h"
#include "core/common/safe_text.h"
#include "core/reports/book_entries.h"
#include "core/reports/grouping_filter.h"
#include "jet/database.h"

#include <unordered_map>
#include <vector>

namespace zorv {
namespace {

const char* const kCreateInforme =
    "Create Table Informe (Linea TEXT(120), Nombre TEXT(40), Cuenta TEXT(8), "
    "Imputable TEXT(1), Sumariza TEXT(8), Col INTEGER, SaldoIni CURRENCY, Debe CURRENCY, "
    "Haber CURRENCY, Saldo CURRENCY, TotSaldoIni CURRENCY, TotDebe CURRENCY, "
    "TotHaber CURRENCY, TotSaldo CURRENCY)";

const char* const kInsertInforme =
    "INSERT INTO Informe (Linea, Nombre, Cuenta, Imputable, Sumariza, Col, SaldoIni, Debe, "
    "Haber, Saldo, TotSaldoIni, TotDebe, TotHaber, TotSaldo) "
    "VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?)";

constexpr int kNameWidth = 40;

struct AccountSums {
    jet::Currency before; // debits minus credits before the period
    jet::Currency debe, haber;
    bool inPeriod = false; // has lines in the period (Sumariza is then filled)
};

using SumsByAccount = std::unordered_map<std::string, AccountSums>;

// Lines up to the period's end that pass the grouping filter, every entry counted alike
// (the R.E.I. entry 9999998 too, as the journal book prints it: the control of a period
// must add up to that period's book). A separated opening entry is left out here: it is
// added on its own.
std::string sumsQuery(const TrialBalanceRequest& r) {
    const std::string before = "ai.Fecha < [pDesde]";
    const std::string period = "ai.Fecha >= [pDesde]";
    return "SELECT ai.Cuenta, Sum(IIf(" + before + ", ai.Debe, 0)), Sum(IIf(" + before +
           ", ai.Haber, 0)), Sum(IIf(" + period + ", ai.Debe, 0)), Sum(IIf(" + period +
           ", ai.Haber, 0)), Count(IIf(" + period +
           ", 1, Null)) FROM Asientos_Items AS ai WHERE ai.Fecha < [pFin]" +
           groupingFilterOnLines(r.groupingEntries) +
           (r.separateOpening ? " AND ai.Asiento <> [pApertura]" : "") + " GROUP BY ai.Cuenta";
}

SumsByAccount readSums(jet::Database& db, const TrialBalanceRequest& r) {
    jet::Params p;
    p.set("pDesde", jet::Value::date(r.from));
    // Dates are compared by day: a line stamped with a time on the last day is in.
    p.set("pFin", jet::Value::date(jet::DateTime{r.to.days + 1, 0}));
    p.set("pApertura", jet::Value::integer(r.openingEntry));
    SumsByAccount out;
    jet::Cursor c = db.query(sumsQuery(r), p);
    while (c.next()) {
        AccountSums& s = out[accountKey(c.value(0))];
        s.before = s.before + moneyOf(c.value(1)) - moneyOf(c.value(2));
        s.debe = s.debe + moneyOf(c.value(3));
        s.haber = s.haber + moneyOf(c.value(4));
        s.inPeriod = s.inPeriod || c.value(5).toInt() > 0;
    }
    if (!r.separateOpening) return out;
    jet::Cursor opening = db.query("SELECT Cuenta, Sum(Debe), Sum(Haber) FROM Asientos_Items "
                                   "WHERE Asiento = ? GROUP BY Cuenta",
                                   {jet::Value::integer(r.openingEntry)});
    while (opening.next()) {
        AccountSums& s = out[accountKey(opening.value(0))];
        s.before = s.before + moneyOf(opening.value(1)) - moneyOf(opening.value(2));
    }
    return out;
}

struct TrialRow {
    QString linea, nombre, cuenta, imputable, sumariza;
    jet::Currency saldoIni, debe, haber, saldo;
    jet::Currency totSaldoIni, totDebe, totHaber, totSaldo;
    bool kept = true;
};

std::vector<TrialRow> accountsOf(jet::Database& db, const TrialBalanceRequest& r) {
    std::vector<TrialRow> out;
    jet::Cursor c = db.query("SELECT Numero, Nombre, Sumariza, IMPUTABLE FROM PlanCuentas "
                             "WHERE Numero >= ? AND Numero <= ? ORDER BY Numero",
                             {work::text(r.fromAccount), work::text(r.toAccount)});
    while (c.next()) {
        TrialRow row;
        row.cuenta = textOf(c.value(0)).trimmed();
        row.nombre = safeText(textOf(c.value(1))).leftJustified(kNameWidth, u' ', true);
        row.linea = row.cuenta + QStringLiteral("  ") + row.nombre;
        row.sumariza = textOf(c.value(2));
        const jet::Value imputable = c.value(3);
        row.imputable = imputable.isNull() || imputable.toInt() == 0 ? QStringLiteral("S")
                                                                     : QStringLiteral("N");
        out.push_back(std::move(row));
    }
    return out;
}

// Fills the amounts and running totals of a row from its account's sums.
void applySums(TrialRow& row, const AccountSums* s, TrialRow& totals) {
    row.saldoIni = s ? s->before : jet::Currency{};
    const bool inPeriod = s && s->inPeriod;
    row.debe = inPeriod ? roundAmount(s->debe) : jet::Currency{};
    row.haber = inPeriod ? roundAmount(s->haber) : jet::Currency{};
    if (!inPeriod) row.sumariza.clear();
    row.saldo = row.saldoIni + row.debe - row.haber;
    totals.saldoIni = totals.saldoIni + row.saldoIni;
    totals.debe = totals.debe + row.debe;
    totals.haber = totals.haber + row.haber;
    totals.saldo = totals.saldo + row.saldo;
    row.totSaldoIni = totals.saldoIni;
    row.totDebe = totals.debe;
    row.totHaber = totals.haber;
    row.totSaldo = totals.saldo;
}

bool keeps(const TrialRow& row, const TrialBalanceRequest& r) {
    const jet::Currency zero;
    if (r.onlyWithMovements && row.debe == zero && row.haber == zero && row.saldo == zero)
        return false;
    return !(r.excludeZeroBalances && row.saldo == zero);
}

void insertRow(jet::Prepared& insert, const TrialRow& row) {
    using namespace work;
    insert.execute({text(row.linea), text(row.nombre), text(row.cuenta), text(row.imputable),
                    text(row.sumariza), money(row.saldoIni), money(row.debe), money(row.haber),
                    money(row.saldo), money(row.totSaldoIni), money(row.totDebe),
                    money(row.totHaber), money(row.totSaldo)});
}

} // namespace

TrialBalanceReport::TrialBalanceReport(jet::Database& exercise, jet::Database& scratch,
                                       Interaction& ui)
    : m_exercise(exercise)
    , m_scratch(scratch)
    , m_ui(ui) {}

ReportOutcome TrialBalanceReport::build(const TrialBalanceRequest& request, Progress& progress) {
    return buildWorkTable(m_scratch, m_ui, progress,
                          [&](WorkTableBuild& build) { return fill(request, build); });
}

ReportOutcome TrialBalanceReport::fill(const TrialBalanceRequest& request, WorkTableBuild& build) {
    TrialBalanceRequest r = request;
    r.openingEntry = openingEntryOrFirst(r.openingEntry);
    build.recreate("Informe", kCreateInforme);
    std::vector<TrialRow> rows = accountsOf(m_exercise, r);
    if (rows.empty()) return build.nothing(QStringLiteral("No hay cuentas"));
    const SumsByAccount sums = readSums(m_exercise, r);

    build.write();
    jet::Prepared insert = m_scratch.prepare(kInsertInforme);
    build.start(qint64(rows.size()), QStringLiteral("Sumas y Saldos"));
    TrialRow totals;
    TrialRow* lastKept = nullptr;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!build.step(qint64(i + 1))) return ReportOutcome::Cancelled;
        TrialRow& row = rows[i];
        const auto found = sums.find(accountKey(work::text(row.cuenta)));
        applySums(row, found == sums.end() ? nullptr : &found->second, totals);
        row.kept = keeps(row, r);
        if (row.kept) lastKept = &row;
    }
    // Rows left out after the last one printed still belong in the printed totals.
    if (lastKept) {
        lastKept->totSaldoIni = totals.saldoIni;
        lastKept->totDebe = totals.debe;
        lastKept->totHaber = totals.haber;
        lastKept->totSaldo = totals.saldo;
    }
    for (const TrialRow& row : rows)
        if (row.kept) insertRow(insert, row);
    return ReportOutcome::Built;
}

ReportHandOff trialBalanceHandOff(const QString& exerciseName, const QString& fromDate,
                                  const QString& toDate, const QString& fromAccount,
                                  const QString& toAccount) {
    return {QStringLiteral("Balance de Sumas y Saldos"),
            TemplateFolder::DataRoot,
            QStringLiteral("Sumas.Rpt"),
            {reportCompanyFormula(exerciseName),
             reportRangeSubtitle(fromDate, toDate, fromAccount, toAccount)}};
}

} // namespace zorv
