// The ledger's work table, account by account in code order: each account's previous
// balance, then its lines in date, entry and line order with the running balances, as the
// reader of ledger_lines.h gives them.
#include "core/reports/ledger_report.h"

#include "core/common/formats.h"
#include "core/common/safe_text.h"
#include "core/reports/ledger_lines.h"
#include "jet/database.h"
#include "jet/text.h"

#include <array>
#include <set>

namespace zorv {
namespace {

// NomUnid, NomUnid2, Promedia and Trans are created here, but kInsertInforme never writes them.
const char* const kCreateInforme =
    "Create Table Informe (Cuenta TEXT(8), Nombre TEXT(40), Acumulado TEXT(30), "
    "AcuUnidad DOUBLE, AcuPreUni DOUBLE, AcuDebe DOUBLE, AcuHaber DOUBLE, AcuSaldo DOUBLE, "
    "NomUnid TEXT(10), Cheque TEXT(20), Unidad DOUBLE, PreUni DOUBLE, TotPreUni DOUBLE, "
    "TotPreUni2 DOUBLE, NomUnid2 TEXT(10), Promedia INTEGER, Fecha TEXT(10), Asiento TEXT(9), "
    "Comentario TEXT(50), TipoComp TEXT(2), Comprob TEXT(5), Debe DOUBLE, Haber DOUBLE, "
    "Saldo DOUBLE, Mes TEXT(5), Trans TEXT(1), SaldoMes DOUBLE)";

// Of the 23 parameters, the first eight are the AccountColumns and the other fifteen are the
// values InformeWriter::insert adds.
const char* const kInsertInforme =
    "INSERT INTO Informe (Cuenta, Nombre, Acumulado, AcuUnidad, AcuPreUni, AcuDebe, AcuHaber, "
    "AcuSaldo, Cheque, Unidad, PreUni, TotPreUni, TotPreUni2, Fecha, Asiento, Comentario, "
    "TipoComp, Comprob, Debe, Haber, Saldo, Mes, SaldoMes) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// Accounts and lines are matched on the code without case, as Jet compares text.
std::string accountKey(const jet::Value& v) {
    // Blanks around the code are trimmed before folding, so a code with trailing spaces still
    // matches its chart row. A Null code gives the key of the empty text.
    QString code = v.isNull() ? QString() : QString::fromStdString(v.rawText()).trimmed();
    return jet::foldCase(code.toStdString());
}

jet::Currency money(const jet::Value& v) {
    return v.isNull() ? jet::Currency{} : v.toCurrency();
}
jet::Value text(const QString& s) {
    return jet::Value::text(s.toStdString());
}
jet::Value dbl(double d) {
    return jet::Value::dbl(d);
}
jet::Value dbl(jet::Currency c) {
    return jet::Value::dbl(c.toDouble());
}

// The two last digits of a day, month or year ("05", "24"). Texts written once per line are
// made without QString: the ledger of a busy account writes tens of thousands of lines.
std::string twoDigits(int n) {
    // The result is wrapped into 0..99 even for negative numbers: 2024 gives "24" and 5 gives
    // "05".
    n = (n % 100 + 100) % 100;
    return {char('0' + n / 10), char('0' + n % 10)};
}

// The voucher number as five digits, its last five when longer ("00042").
std::string fiveDigits(const jet::Value& v) {
    // A Null voucher prints as five zeros.
    if (v.isNull()) return "00000";
    const std::int64_t n = v.toInt();
    if (n < 0) // as the old forms printed it: the sign kept inside the five places
        return QString::number(n).rightJustified(5, u'0').right(5).toStdString();
    std::string digits = std::to_string(n);
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    // Positive numbers are padded or cut from the left: 42 gives "00042", and 1234567 gives
    // "34567".
    return digits.substr(digits.size() - 5);
}

struct Account {
    QString numero;
    QString nombre;
    bool postable = false; // IMPUTABLE = 0; a Null does not count
    // This is accountKey of the code, the form in which marks are matched.
    std::string key;
};

// The parts of a row that belong to the account: code, name and previous balance.
struct AccountColumns {
    jet::Value cuenta, nombre, acumulado, acuUnidad, acuPreUni, acuDebe, acuHaber, acuSaldo;
};

// The label appears only when there are earlier lines, cut to the 30 characters of Acumulado. The
// name is cut to the 40 of Nombre, and AcuSaldo is debe minus haber.
AccountColumns accountColumns(const Account& a, const LedgerPrevious& p, const QString& from) {
    const QString acumulado =
        p.found ? (QStringLiteral("(Acumulado hasta ") + from + u')').left(30) : QString();
    return {text(a.numero), text(a.nombre.left(40)), text(acumulado),
            dbl(p.unidad),  dbl(p.preUni),           dbl(p.debe),
            dbl(p.haber),   dbl(p.debe - p.haber)};
}

std::set<std::string> markedAccounts(jet::Database& scratch) {
    std::set<std::string> out;
    // Marked codes go through accountKey, so they match chart rows whatever their case or
    // surrounding blanks.
    auto c = scratch.query("SELECT Numero FROM Mayor_CuenTmp WHERE Marca = '*'");
    while (c.next())
        out.insert(accountKey(c.value(0)));
    return out;
}

// The accounts of the report in code order: the marked ones, or the range.
std::vector<Account> chosenAccounts(jet::Database& db, const std::set<std::string>& marked,
                                    const LedgerRequest& r) {
    std::vector<Account> out;
    // With marks, the range no longer applies: every account is read and the loop keeps the marked
    // keys. Without marks, the trimmed range bounds are inclusive.
    const bool selection = !marked.empty();
    auto c = selection ? db.query("SELECT Numero, Nombre, IMPUTABLE FROM PlanCuentas "
                                  "ORDER BY Numero")
                       : db.query("SELECT Numero, Nombre, IMPUTABLE FROM PlanCuentas "
                                  "WHERE Numero >= ? AND Numero <= ? ORDER BY Numero",
                                  {text(r.fromAccount.trimmed()), text(r.toAccount.trimmed())});
    while (c.next()) {
        if (c.value(0).isNull()) continue;
        Account a{QString::fromStdString(c.value(0).rawText()).trimmed(),
                  c.value(1).isNull() ? QString() : QString::fromStdString(c.value(1).rawText()),
                  false, accountKey(c.value(0))};
        const jet::Value imputable = c.value(2);
        // Only IMPUTABLE = 0 counts as postable; 1 or Null does not.
        a.postable = !imputable.isNull() && imputable.toInt() == 0;
        if (!selection || marked.count(a.key)) out.push_back(std::move(a));
    }
    return out;
}

// The running figures of one account as its lines are written.
struct Running {
    jet::Currency saldo;
    jet::Currency saldoMes;
    // Units and value (price times units) are kept per month and for the whole account, and
    // averaged into TotPreUni and TotPreUni2.
    double monthUnits = 0, accountUnits = 0, monthValue = 0, accountValue = 0;
    // This is the month of the last line written. It starts at 0, so the first line never resets
    // the month figures.
    int lastMonth = 0;
};

class InformeWriter {
public:
    InformeWriter(jet::Database& scratch, const LedgerRequest& r)
        : m_insert(scratch.prepare(kInsertInforme))
        , m_request(r)
        , m_fromText(formatDate(r.from)) {}

    void lineRow(const AccountColumns& a, Running& run, const LedgerLine& line) {
        const jet::Value& date = line.fecha;
        // A Null date reads as a default DateTime and is split into its parts the same way.
        const jet::DateTime fecha = date.isNull() ? jet::DateTime{} : date.toDate();
        int y, m, d, hh, mi, ss;
        fecha.toParts(y, m, d, hh, mi, ss);
        // When the month differs from the previous line's, the month balance and the month units
        // and value start again from zero.
        if (run.lastMonth != 0 && m != run.lastMonth) {
            run.saldoMes = {};
            run.monthUnits = run.monthValue = 0;
        }
        run.lastMonth = m;
        const double unidad = line.unidad;
        const double preUni = line.preUni;
        run.monthUnits += unidad;
        run.accountUnits += unidad;
        run.monthValue += preUni * unidad;
        run.accountValue += preUni * unidad;
        // Amounts are rounded before they enter the balances, so Saldo always equals the sum of
        // the Debe and Haber printed above it.
        const jet::Currency debe = roundAmount(money(line.debe));
        const jet::Currency haber = roundAmount(money(line.haber));
        run.saldo = run.saldo + debe - haber;
        run.saldoMes = run.saldoMes + debe - haber;

        // The Cheque column carries the quantity formatted as an amount, and is empty when the
        // quantity is zero.
        const QString cheque =
            unidad == 0 ? QString() : formatAmount(jet::Currency::fromDouble(unidad)).left(20);
        // The comment is the entry's Detalle or the line's own description, as the request
        // chooses.
        const jet::Value& comment =
            m_request.description == LedgerDescription::Entry ? line.detalle : line.cuenDesc;
        const std::string month = twoDigits(m) + '/' + twoDigits(y % 100);
        // Averages divide value by units, and by 1 when there are no units. For example, 10 units
        // at 5 and then 10 at 7 give 120 / 20 = 6. Fecha is written as dd/mm/yy.
        insert(a, {text(cheque), dbl(unidad), dbl(preUni),
                   dbl(run.monthValue / (run.monthUnits == 0 ? 1 : run.monthUnits)),
                   dbl(run.accountValue / (run.accountUnits == 0 ? 1 : run.accountUnits)),
                   jet::Value::text(twoDigits(d) + '/' + month),
                   jet::Value::text(std::to_string(line.asiento.toInt())),
                   text(safeText(comment).left(50)), text(safeText(line.tComp).left(2)),
                   jet::Value::text(fiveDigits(line.nComp)), dbl(debe), dbl(haber), dbl(run.saldo),
                   jet::Value::text(month), dbl(run.saldoMes)});
    }

    // A postable account without lines: its previous balance alone.
    void balanceRow(const AccountColumns& a, jet::Currency saldo) {
        // The values follow lineRow's order: empty texts and zeros, Asiento "0", and the previous
        // balance as Saldo.
        insert(a, {text({}), dbl(0.0), dbl(0.0), dbl(0.0), dbl(0.0), text({}),
                   text(QStringLiteral("0")), text({}), text({}), text({}), dbl(0.0), dbl(0.0),
                   dbl(saldo), text({}), dbl(0.0)});
    }

    const QString& fromText() const { return m_fromText; }

private:
    // The line's own values are moved in, not copied: one insert per line of the ledger.
    void insert(const AccountColumns& a, std::array<jet::Value, 15> rest) {
        // The account columns come first; together with `rest` they must follow the column order
        // of kInsertInforme.
        jet::Params p{a.cuenta,    a.nombre,  a.acumulado, a.acuUnidad,
                      a.acuPreUni, a.acuDebe, a.acuHaber,  a.acuSaldo};
        for (jet::Value& v : rest)
            p.add(std::move(v));
        m_insert.execute(p);
    }

    jet::Prepared m_insert;
    const LedgerRequest& m_request;
    QString m_fromText;
};

} // namespace

LedgerSelection::LedgerSelection(jet::Database& exercise, jet::Database& scratch, Interaction& ui)
    : m_exercise(exercise)
    , m_scratch(scratch)
    , m_rule(ui) {}

void LedgerSelection::recreate() {
    // The count is reset only after the rebuild returns. When the rule throws, the count stays as
    // it was.
    m_rule.run([this] { fill(); });
    m_count = 0;
}

void LedgerSelection::fill() {
    dropWorkTable(m_scratch, "Mayor_CuenTmp");
    m_scratch.execute(
        "Create Table Mayor_CuenTmp (Marca  TEXT(1), Numero TEXT(8), Nombre TEXT(40))");
    // All the inserts share one transaction. On any exception it is rolled back and the exception
    // passes on through m_rule.run.
    m_scratch.beginTransaction();
    try {
        auto insert = m_scratch.prepare("INSERT INTO Mayor_CuenTmp (Numero, Nombre) VALUES (?, ?)");
        auto c = m_exercise.query("SELECT Numero, Nombre FROM PlanCuentas ORDER BY Numero");
        // Marca is not inserted, so every row starts unmarked.
        while (c.next())
            insert.execute({c.value(0), c.value(1)});
        m_scratch.commit();
    } catch (...) {
        m_scratch.rollback();
        throw;
    }
}

int LedgerSelection::toggle(const QString& numero) {
    const jet::Value code = text(numero);
    const int change = m_rule.run([&] {
        auto c = m_scratch.query("SELECT Marca FROM Mayor_CuenTmp WHERE Numero = ?", {code});
        // A code that is not in the table changes nothing, and the count is returned unchanged.
        if (!c.next()) return 0;
        const bool marked = !c.value(0).isNull() && c.value(0).rawText() == "*";
        m_scratch.execute("UPDATE Mayor_CuenTmp SET Marca = ? WHERE Numero = ?",
                          {text(marked ? QString() : QStringLiteral("*")), code});
        // The count moves by one per toggle and is kept here; it is never recounted from the
        // table.
        return marked ? -1 : 1;
    });
    m_count += change;
    return m_count;
}

std::vector<LedgerSelectionRow> LedgerSelection::rows() {
    return m_rule.run([this] {
        std::vector<LedgerSelectionRow> out;
        auto c = m_scratch.query("SELECT Marca, Numero, Nombre FROM Mayor_CuenTmp ORDER BY Numero");
        while (c.next())
            out.push_back(
                {!c.value(0).isNull() && c.value(0).rawText() == "*",
                 c.value(1).isNull() ? QString() : QString::fromStdString(c.value(1).rawText()),
                 c.value(2).isNull() ? QString() : QString::fromStdString(c.value(2).rawText())});
        return out;
    });
}

void LedgerSelection::reset() {
    // Marks are set to empty text. rows() and markedAccounts treat only "*" as marked.
    m_rule.run([this] { m_scratch.execute("UPDATE Mayor_CuenTmp SET MARCA=''"); });
    m_count = 0;
}

QString LedgerSelection::countLabel(int count) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" cuenta seleccionada")
                                                : QStringLiteral(" cuentas seleccionadas"));
}

LedgerReport::LedgerReport(jet::Database& exercise, jet::Database& scratch, Interaction& ui)
    : m_exercise(exercise)
    , m_scratch(scratch)
    , m_ui(ui) {}

LedgerOutcome LedgerReport::build(const LedgerRequest& request, Progress& progress) {
    return buildWorkTable(m_scratch, m_ui, progress,
                          [&](WorkTableBuild& build) { return fill(request, build); });
}

ReportOutcome LedgerReport::fill(const LedgerRequest& request, WorkTableBuild& build) {
    // The tables older runs of the ledger left behind go too.
    dropWorkTable(m_scratch, "Mayor_CuenTmp2");
    dropWorkTable(m_scratch, "AsienTmp");
    build.recreate("Informe", kCreateInforme);

    const auto marked = markedAccounts(m_scratch);
    const auto accounts = chosenAccounts(m_exercise, marked, request);
    std::vector<QString> codes;
    for (const Account& a : accounts)
        codes.push_back(a.numero);
    // The reader is chosen from the chosen accounts' codes before any row is written.
    const std::unique_ptr<LedgerLines> book = openLedgerLines(m_exercise, request, codes);

    build.write();
    InformeWriter writer(m_scratch, request);
    build.start(qint64(accounts.size()), QStringLiteral("Mayor"));
    // step() returning false stops the loop between two accounts.
    for (std::size_t i = 0; i < accounts.size() && build.step(qint64(i + 1)); ++i) {
        const Account& account = accounts[i];
        const LedgerPrevious before = book->previous(account.numero);
        const AccountColumns columns = accountColumns(account, before, writer.fromText());
        // The account balance starts from the previous debe minus haber, and the month balance
        // from zero. The unit and value figures are seeded from the previous sums.
        Running run{before.debe - before.haber,
                    {},
                    before.unidad,
                    before.unidad,
                    before.unidad + before.preUni,
                    before.unidad + before.preUni,
                    0};
        bool any = false;
        LedgerLine line;
        book->open(account.numero);
        // For an account without lines in the period, next() returns false at once.
        while (book->next(line)) {
            writer.lineRow(columns, run, line);
            any = true;
        }
        // The lone balance row is written only for a postable account without period lines, and
        // only when the request does not ask for accounts with movements alone.
        if (!any && account.postable && !request.onlyWithMovements)
            writer.balanceRow(columns, before.debe - before.haber);
    }
    return ReportOutcome::Built;
}

QString ledgerTemplate(bool groupingMode, bool excelColumns, bool pagePerAccount) {
    // Grouping mode takes precedence over both print options.
    if (groupingMode) return QStringLiteral("asiento agrupado.rpt");
    if (excelColumns)
        return pagePerAccount ? QStringLiteral("Mayor2Ex.Rpt") : QStringLiteral("MayorEx.Rpt");
    return pagePerAccount ? QStringLiteral("Mayor2.Rpt") : QStringLiteral("Mayor.Rpt");
}

QString ledgerCompanyFormula(const QString& exerciseName) {
    return reportCompanyFormula(exerciseName);
}

QString ledgerSubtitleFormula(const QString& fromDate, const QString& toDate,
                              const QString& fromAccount, const QString& toAccount) {
    return reportRangeSubtitle(fromDate, toDate, fromAccount, toAccount);
}

ReportHandOff ledgerHandOff(const QString& exerciseName, const QString& templateFile,
                            const QString& fromDate, const QString& toDate,
                            const QString& fromAccount, const QString& toAccount) {
    return {QStringLiteral("Libro Mayor"),
            TemplateFolder::DataRoot,
            templateFile,
            {ledgerCompanyFormula(exerciseName),
             ledgerSubtitleFormula(fromDate, toDate, fromAccount, toAccount)}};
}

} // namespace zorv
