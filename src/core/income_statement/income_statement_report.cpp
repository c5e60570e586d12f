// The income statement's evaluation (one grouped query for the balances of the period, the
// chart's tree for grouping accounts) and its HTML page.
#include "core/income_statement/income_statement_report.h"
#include "core/db/field_values.h"

#include "core/common/formats.h"
#include "core/common/retry.h"
#include "core/common/safe_text.h"
#include "core/db/work_table.h"
#include "core/income_statement/income_statement_design.h"
#include "core/journal/entry_rules.h"
#include "core/journal/transaction_scope.h"
#include "core/reports/grouping_filter.h"
#include "jet/atomic_file.h"

#include <map>
#include <set>

namespace zorv {

namespace {

// Account codes are compared trimmed and upper-cased, so "a1 " and "A1" are one key in both maps.
QString keyOf(const QString& code) {
    return code.trimmed().toUpper();
}

// The balances of the period by account, and the chart's children by parent.
struct PeriodBalances {
    // The net debit minus credit of each account over the period, keyed through keyOf.
    std::map<QString, jet::Currency> balance;
    // Each parent key maps to its child keys, taken from the chart's Sumariza column; an account
    // with a blank Sumariza has no parent entry.
    std::multimap<QString, QString> children;

    // The account's balance plus, for a grouping account, its whole subtree's.
    jet::Currency of(const QString& code) const {
        // The subtree is walked depth-first with an explicit stack. `seen` makes each account
        // count once per call, so if A has children B and C and B lists A again, A's balance is
        // added only once.
        jet::Currency sum;
        std::set<QString> seen;
        std::vector<QString> pending{keyOf(code)};
        while (!pending.empty()) {
            const QString key = pending.back();
            pending.pop_back();
            if (!seen.insert(key).second) continue; // a loop in Sumariza counts once
            if (const auto b = balance.find(key); b != balance.end()) sum = sum + b->second;
            for (auto [c, end] = children.equal_range(key); c != end; ++c)
                pending.push_back(c->second);
        }
        return sum;
    }
};

// The year's results: the closing entry, which cancels every result account on the last
// day, is left out, or a closed year would show nothing but zeros.
PeriodBalances readBalances(jet::Database& db, const StatementPeriod& period) {
    // The lines are summed per account between the two dates, leaving out kClosingEntry. The
    // grouping filter is appended before GROUP BY, so it narrows the lines that are summed.
    PeriodBalances out;
    jet::Cursor c =
        db.query("SELECT ai.Cuenta, Sum(ai.Debe), Sum(ai.Haber) FROM Asientos_Items ai "
                 "WHERE ai.Fecha BETWEEN ? AND ? AND ai.Asiento <> " +
                     std::to_string(kClosingEntry) + groupingFilterOnLines(period.groupingEntries) +
                     " GROUP BY ai.Cuenta",
                 {jet::Value::date(period.from), jet::Value::date(period.to)});
    while (c.next()) {
        // Rows whose codes differ only in case or spacing fold into one key, so the amount is
        // added to the key's existing balance rather than assigned.
        jet::Currency& b = out.balance[keyOf(textOf(c.value(0)))];
        b = b + (moneyOf(c.value(1)) - moneyOf(c.value(2)));
    }
    // The whole chart is read. Only rows with a non-blank parent add a child link.
    jet::Cursor chart = db.query("SELECT Numero, Sumariza FROM PlanCuentas");
    while (chart.next())
        if (const QString parent = keyOf(textOf(chart.value(1))); !parent.isEmpty())
            out.children.emplace(parent, keyOf(textOf(chart.value(0))));
    return out;
}

// Levels are evaluated from 1 upward, and the loop returns at the first level that has no concept.
// A design with levels 1 and 3 but no level 2 therefore yields only the level-1 rows.
std::vector<StatementRow> evaluate(const std::vector<Concept>& design,
                                   const PeriodBalances& balances) {
    std::vector<StatementRow> rows;
    // The map is keyed by concept code, so a later concept with the same code replaces the earlier
    // one's contribution.
    std::map<qint64, jet::Currency> signedAmount; // what a concept adds to the level above
    for (int level = 1;; ++level) {
        bool any = false;
        for (const Concept& c : design) {
            if (c.level != level) continue;
            any = true;
            jet::Currency amount;
            for (const QString& item : c.items) {
                // At level 1, blank items are skipped and every other item adds its account's
                // subtree balance.
                if (level == 1) {
                    if (!item.trimmed().isEmpty()) amount = amount + balances.of(item);
                } else if (const auto below = signedAmount.find(item.trimmed().toLongLong());
                           below != signedAmount.end()) {
                    // Above level 1, the item text is read as a concept code and adds that
                    // concept's signed amount. It is looked up only among concepts already placed
                    // in the map.
                    amount = amount + below->second;
                }
            }
            // The row keeps the unsigned amount, and the sign applies only to what flows upward. A
            // concept 10 of 500 with operation '-' shows 500 but adds -500 to a higher concept
            // listing "10".
            rows.push_back({c.code, safeText(c.name), amount, level, c.position, c.operation});
            signedAmount[c.code] =
                c.operation == QLatin1Char('-') ? jet::Currency{} - amount : amount;
        }
        if (!any) return rows;
    }
}

void writeWorkTable(jet::Database& scratch, const std::vector<StatementRow>& rows,
                    const QString& file) {
    // The table is dropped, recreated and filled inside one transaction that commits only after
    // the last insert. Every row records the exercise file in BaseDatos.
    TransactionScope transaction(scratch);
    dropWorkTable(scratch, "EstadoResultados");
    scratch.execute("CREATE TABLE EstadoResultados (BaseDatos TEXT(255), CodConcepto LONG, "
                    "Concepto TEXT(255), Saldo CURRENCY, Nivel INTEGER, Posicion INTEGER, "
                    "Operacion TEXT(1))");
    jet::Prepared insert = scratch.prepare(
        "INSERT INTO EstadoResultados (BaseDatos, CodConcepto, Concepto, Saldo, Nivel, Posicion, "
        "Operacion) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const StatementRow& r : rows)
        insert.execute({jet::Value::text(file.toStdString()), jet::Value::integer(r.code),
                        jet::Value::text(r.description.toStdString()),
                        jet::Value::currency(r.amount), jet::Value::integer(r.level),
                        jet::Value::integer(r.position),
                        jet::Value::text(QString(r.operation).toStdString())});
    transaction.commit();
}

} // namespace

IncomeStatementReport::IncomeStatementReport(jet::Database& exercise, jet::Database& scratch,
                                             Interaction& ui)
    : m_db(exercise)
    , m_scratch(scratch)
    , m_ui(ui) {}

std::vector<StatementRow> IncomeStatementReport::build(const StatementPeriod& period,
                                                       const QString& exerciseFile) {
    RetryRule rule(m_ui);
    // Each database read or write runs under the retry rule, which throws RetryCancelled if the
    // user cancels. The evaluation in memory is not retried.
    const std::vector<Concept> design = rule.run([&] { return readDesign(m_db); });
    const PeriodBalances balances = rule.run([&] { return readBalances(m_db, period); });
    std::vector<StatementRow> rows = evaluate(design, balances);
    rule.run([&] { writeWorkTable(m_scratch, rows, exerciseFile); });
    return rows;
}

QString incomeStatementPage(const std::vector<StatementRow>& rows, const QString& exerciseFile,
                            const QString& from, const QString& to, const QDateTime& made) {
    const QString crlf = QStringLiteral("\r\n");
    // The title and the dates open the body: a renderer shows nothing of the head.
    QString page = QStringLiteral(
        "<HTML><HEAD></HEAD><BODY><CENTER><FONT SIZE=6><STRONG><INS>Estado de Resultados</INS>"
        "</STRONG></FONT><BR><BR><CENTER><FONT SIZE=5><STRONG><INS>Fechas ");
    page += safeText(from) + QStringLiteral("  hasta ") + safeText(to);
    page += QStringLiteral("</INS></STRONG></FONT><BR><BR><TABLE UNITS=Relative "
                           "BORDER=2 width=100%>");
    // A ".mdb" suffix is removed regardless of case, so "Empresa.MDB" becomes "Empresa".
    const QString name = safeText(exerciseFile.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive)
                                      ? exerciseFile.chopped(4)
                                      : exerciseFile);
    page += QStringLiteral("<tr align=left><td><font size=5><strong> </strong></font></td>") +
            crlf + QStringLiteral("<td align=Center><font size=5><strong>") + name +
            QStringLiteral("</strong></font></td>") + crlf + QStringLiteral("</tr>") + crlf;
    // Rows of equal description and position are one row, in position order.
    std::map<std::pair<qint64, QString>, jet::Currency> merged;
    for (const StatementRow& r : rows) {
        jet::Currency& sum = merged[{r.position, r.description}];
        sum = sum + r.amount;
    }
    const QString cell = QStringLiteral("style=\"padding-left: 5px;\"><font size=4>");
    for (const auto& [key, amount] : merged)
        page += QStringLiteral("<tr bgcolor=>") + crlf + QStringLiteral("<td ") + cell +
                key.second + QStringLiteral("</font></td>") + crlf +
                QStringLiteral("<td  align=right ") + cell + formatAmount(amount) +
                QStringLiteral("</font></td>") + crlf + QStringLiteral("</tr>") + crlf;
    // These closing tags are emitted after the last row exactly as listed.
    for (const char* end : {"</table>", "</td>", "</tr>", "</table>"})
        page += QString::fromLatin1(end) + crlf;
    return page + pageEnd(made);
}

QString pageEnd(const QDateTime& made) {
    const QString crlf = QStringLiteral("\r\n");
    // The date is written as dd/MM/yyyy and the time in 24-hour HH:mm:ss.
    return QStringLiteral("<hr color=black>") + crlf +
           QStringLiteral("<div align=right>Informe Generado el ") +
           made.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a las ") +
           made.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("</div>") + crlf +
           QStringLiteral("</body>") + crlf + QStringLiteral("</html>") + crlf;
}

std::optional<QString> writeIncomeStatementPage(const QString& page, const QString& folder,
                                                QString& error, const QString& fileName) {
    // The folder and file name are joined with '/'.
    const QString path = folder + QLatin1Char('/') + fileName;
    try {
        jet::AtomicFile file(path.toStdString());
        // A trailing CR LF is added before the write. Only commit makes the file appear whole.
        file.write((page + QStringLiteral("\r\n")).toStdString());
        file.commit();
    } catch (const jet::Error& e) {
        // A jet::Error from opening, writing or committing is reported through `error` with no
        // path returned.
        error = QString::fromStdString(e.description());
        return std::nullopt;
    }
    return path;
}

} // namespace zorv
