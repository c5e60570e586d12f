// Trial balance (one query and per account), ledger of the busiest account for a quarter,
// journal book and a plain scan, as pairs of Jet and raw statements.
#include "book_reports.h"

#include "jet/database.h"
#include "jet/error.h"
#include "jet/parser.h"
#include "jet/translator.h"

#include <sqlite3.h>

#include <functional>

namespace bench {
namespace {

// The half year split of the trial balance and the quarter of the ledger, both ways.
const jet::DateTime kSplit{daysFromCivil(2024, 7, 1), 0};
const jet::DateTime kYearEnd{daysFromCivil(2024, 12, 31), 0};
const jet::DateTime kQuarterStart{daysFromCivil(2024, 4, 1), 0};
const jet::DateTime kQuarterEnd{daysFromCivil(2024, 6, 30), 0};
const char* const kSplitText = "2024-07-01 00:00:00";
const char* const kYearEndText = "2024-12-31 00:00:00";

struct Statement {
    const char* work;
    const char* jet;
    const char* raw;
    RawRowShape shape;
};

const Statement kTrialBalance{
    "trial balance, one query",
    "SELECT Cuenta, Sum(IIf(Fecha < #07/01/2024#, Debe - Haber, 0)) AS SaldoAnterior, "
    "Sum(IIf(Fecha >= #07/01/2024#, Debe, 0)) AS D, Sum(IIf(Fecha >= #07/01/2024#, Haber, 0)) AS H "
    "FROM Asientos_Items WHERE Fecha <= #12/31/2024# GROUP BY Cuenta ORDER BY Cuenta",
    "SELECT Cuenta, sum(CASE WHEN Fecha < '2024-07-01 00:00:00' THEN Debe - Haber ELSE 0 END), "
    "sum(CASE WHEN Fecha >= '2024-07-01 00:00:00' THEN Debe ELSE 0 END), "
    "sum(CASE WHEN Fecha >= '2024-07-01 00:00:00' THEN Haber ELSE 0 END) "
    "FROM Asientos_Items WHERE Fecha <= '2024-12-31 00:00:00' GROUP BY Cuenta ORDER BY Cuenta",
    {{false, true, true, true}, {false, false, false, false}}};

const Statement kLedger{"ledger of the busiest account, one quarter",
                        "SELECT Asiento, Fecha, CuenDesc, Debe, Haber FROM Asientos_Items "
                        "WHERE Cuenta = ? AND Fecha BETWEEN ? AND ? ORDER BY Fecha, Asiento",
                        "SELECT Asiento, Fecha, CuenDesc, Debe, Haber FROM Asientos_Items "
                        "WHERE Cuenta = ?1 AND Fecha BETWEEN ?2 AND ?3 ORDER BY Fecha, Asiento",
                        {{false, false, false, true, true}, {false, true, false, false, false}}};

const Statement kJournal{
    "journal book, all lines in number order",
    "SELECT a.Asiento, a.Fecha, a.TComp, a.Detalle, i.Cuenta, i.CuenDesc, i.Debe, i.Haber "
    "FROM Asientos AS a INNER JOIN Asientos_Items AS i ON a.Asiento = i.Asiento "
    "ORDER BY a.Asiento, i.ID",
    "SELECT a.Asiento, a.Fecha, a.TComp, a.Detalle, i.Cuenta, i.CuenDesc, i.Debe, i.Haber "
    "FROM Asientos AS a INNER JOIN Asientos_Items AS i ON a.Asiento = i.Asiento "
    "ORDER BY a.Asiento, i.ID",
    {{false, false, false, false, false, false, true, true},
     {false, true, false, false, false, false, false, false}}};

const Statement kScan{"scan, Sum(Debe) of every line",
                      "SELECT Sum(Debe) AS T FROM Asientos_Items",
                      "SELECT sum(Debe) FROM Asientos_Items",
                      {{true}, {false}}};

const char* const kBeforeJet =
    "SELECT Sum(Debe - Haber) AS Saldo FROM Asientos_Items WHERE Cuenta = ? AND Fecha < ?";
const char* const kWithinJet = "SELECT Sum(Debe) AS D, Sum(Haber) AS H FROM Asientos_Items "
                               "WHERE Cuenta = ? AND Fecha BETWEEN ? AND ?";
const char* const kBeforeRaw =
    "SELECT sum(Debe - Haber) FROM Asientos_Items WHERE Cuenta = ?1 AND Fecha < ?2";
const char* const kWithinRaw = "SELECT sum(Debe), sum(Haber) FROM Asientos_Items "
                               "WHERE Cuenta = ?1 AND Fecha BETWEEN ?2 AND ?3";

void readAll(jet::Cursor& cursor, Checksum& sum) {
    const int n = int(cursor.columns().size());
    while (cursor.next())
        for (int i = 0; i < n; ++i)
            sum.addValue(cursor.value(i));
}

void readAll(RawStatement& stmt, const RawRowShape& shape, Checksum& sum) {
    while (stmt.step())
        addRawRow(sum, stmt.get(), shape);
}

using RawBinder = std::function<void(RawStatement&)>;

ReportCase statementCase(jet::Database& db, const Statement& s, const jet::Params& params,
                         const RawBinder& bind) {
    ReportCase c{s.work, {}, {}};
    c.layer.run = [&db, &s, params] {
        Checksum sum;
        jet::Cursor cursor = db.query(s.jet, params);
        readAll(cursor, sum);
        return sum.value();
    };
    c.raw.run = [&db, &s, bind] {
        Checksum sum;
        RawStatement stmt(db.handle(), s.raw);
        if (bind) bind(stmt);
        readAll(stmt, s.shape, sum);
        return sum.value();
    };
    return c;
}

std::uint64_t perAccountLayer(jet::Database& db, const Book& book) {
    Checksum sum;
    jet::Prepared before = db.prepare(kBeforeJet);
    jet::Prepared within = db.prepare(kWithinJet);
    for (const Account& a : book.accounts) {
        jet::Cursor b = before.query({jet::Value::text(a.numero), jet::Value::date(kSplit)});
        readAll(b, sum);
        jet::Cursor w = within.query(
            {jet::Value::text(a.numero), jet::Value::date(kSplit), jet::Value::date(kYearEnd)});
        readAll(w, sum);
    }
    return sum.value();
}

std::uint64_t perAccountRaw(sqlite3* db, const Book& book) {
    Checksum sum;
    RawStatement before(db, kBeforeRaw);
    RawStatement within(db, kWithinRaw);
    const RawRowShape one{{true}, {false}}, two{{true, true}, {false, false}};
    for (const Account& a : book.accounts) {
        before.bindText(1, a.numero);
        before.bindText(2, kSplitText);
        readAll(before, one, sum);
        before.reset();
        within.bindText(1, a.numero);
        within.bindText(2, kSplitText);
        within.bindText(3, kYearEndText);
        readAll(within, two, sum);
        within.reset();
    }
    return sum.value();
}

} // namespace

std::vector<ReportCase> reportCases(jet::Database& db, const Book& book) {
    std::vector<ReportCase> cases;
    cases.push_back(statementCase(db, kTrialBalance, {}, nullptr));
    ReportCase perAccount{"trial balance, two queries per account", {}, {}};
    perAccount.layer.run = [&db, &book] { return perAccountLayer(db, book); };
    perAccount.raw.run = [&db, &book] { return perAccountRaw(db.handle(), book); };
    cases.push_back(std::move(perAccount));
    const std::string busy = book.busyAccount;
    cases.push_back(statementCase(
        db, kLedger,
        {jet::Value::text(busy), jet::Value::date(kQuarterStart), jet::Value::date(kQuarterEnd)},
        [busy](RawStatement& s) {
            s.bindText(1, busy);
            s.bindText(2, "2024-04-01 00:00:00");
            s.bindText(3, "2024-06-30 00:00:00");
        }));
    cases.push_back(statementCase(db, kJournal, {}, nullptr));
    cases.push_back(statementCase(db, kScan, {}, nullptr));
    return cases;
}

std::vector<std::pair<std::string, std::string>> translatedStatements(jet::Database& db) {
    std::vector<std::pair<std::string, std::string>> out;
    jet::ExternalResolver none = [](const jet::ast::ExternalDb&) -> jet::Catalog& {
        throw jet::Error(jet::kErrCannotOpen, "no other databases here");
    };
    for (const char* sql :
         {kTrialBalance.jet, kBeforeJet, kWithinJet, kLedger.jet, kJournal.jet, kScan.jet}) {
        jet::ast::Statement statement = jet::parseStatement(sql);
        out.emplace_back(sql, jet::translateStatement(statement, db.catalog(), none).sql);
    }
    return out;
}

} // namespace bench
