// The ledger's two readers give the same previous balances and the same lines, field for
// field, for every account of the small books and for every filter and period: the single
// pass (used on large selections) keeps entries and line values in memory, and a slip there
// would go unseen on the small fixtures the seeking reader serves.
#include "core/reports/ledger_lines.h"
#include "db_fixtures.h"
#include "report_golden.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

jet::DateTime day(int y, int m, int d) {
    return *jet::DateTime::fromParts(y, m, d);
}

std::string shown(const jet::Value& v) {
    return v.isNull() ? "Null" : v.toText();
}

// Everything a reader gives for `account`, one text per line.
std::vector<std::string> readAll(LedgerLines& lines, const QString& account) {
    std::vector<std::string> out;
    const LedgerPrevious p = lines.previous(account);
    out.push_back("previous " + std::to_string(p.found) + " " + std::to_string(p.unidad) + " " +
                  std::to_string(p.preUni) + " " + p.debe.toString() + " " + p.haber.toString());
    lines.open(account);
    LedgerLine l;
    while (lines.next(l))
        out.push_back(shown(l.fecha) + "|" + shown(l.asiento) + "|" + shown(l.debe) + "|" +
                      shown(l.haber) + "|" + std::to_string(l.preUni) + "|" +
                      std::to_string(l.unidad) + "|" + shown(l.cuenDesc) + "|" + shown(l.tComp) +
                      "|" + shown(l.nComp) + "|" + shown(l.detalle));
    return out;
}

// Beyond the books: a code spelt in lower case, a line without description, a member of a
// grouping entry before the period, quantities before and within it, an entry without
// voucher number, and a line stamped with a time on the period's last day.
const char* const kMore[] = {
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('5A', 'Hacienda', 0)",
    "INSERT INTO Asientos (Asiento, Fecha, Detalle) VALUES (40, #01/20/2024#, 'Compra')",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber, Unidad, PreUni) "
    "VALUES (40, #01/20/2024#, '5a', 100, 0, 10, 10)",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) "
    "VALUES (40, #01/20/2024#, '1101', 0, 100)",
    "INSERT INTO Asientos (Asiento, Fecha, Detalle, Agrupado) "
    "VALUES (41, #01/25/2024#, 'Agrupa enero', 'S')",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber, Unidad) "
    "VALUES (41, #01/25/2024#, '5A', 'Resumen', 7, 0, 2)",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) "
    "VALUES (41, #01/25/2024#, '1101', 0, 7)",
    "INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (42, #03/31/2024#, 'FC', Null)",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber, Unidad, PreUni) "
    "VALUES (42, #03/31/2024 18:30:00#, '5A', 'Tarde', 30, 0, 3, 10)",
    "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber) "
    "VALUES (42, #03/31/2024 18:30:00#, '1101', '', 0, 30)",
};

TEST(LedgerLines, BothReadersAgreeOnEveryAccountFilterAndPeriod) {
    test::TempDir dir;
    auto exercise = test::freshExercise(dir);
    test::seedGolden(*exercise, "books");
    for (const char* sql : kMore)
        exercise->execute(sql);

    QStringList accounts;
    auto chart = exercise->query("SELECT Numero FROM PlanCuentas ORDER BY Numero");
    while (chart.next())
        accounts << QString::fromStdString(chart.value(0).toText());
    accounts << u"5a"_s << u"NINGUNA"_s;

    const std::pair<jet::DateTime, jet::DateTime> periods[] = {
        {day(2024, 1, 1), day(2024, 12, 31)},
        {day(2024, 3, 1), day(2024, 3, 31)},
        {day(2024, 2, 1), day(2024, 2, 1)},
    };
    int compared = 0;
    for (const auto& [from, to] : periods)
        for (bool grouping : {false, true})
            for (LedgerDescription description :
                 {LedgerDescription::Entry, LedgerDescription::Account}) {
                LedgerRequest r;
                r.from = from;
                r.to = to;
                r.groupingEntries = grouping;
                r.description = description;
                auto seeking = seekingLedgerLines(*exercise, r);
                auto single = singlePassLedgerLines(*exercise, r);
                for (const QString& account : accounts) {
                    const auto expected = readAll(*seeking, account);
                    EXPECT_EQ(readAll(*single, account), expected)
                        << account.toStdString() << " from " << from.days << " grouping "
                        << grouping;
                    compared += int(expected.size());
                }
            }
    EXPECT_GT(compared, 200); // the fixture reaches lines, not only empty accounts
}

} // namespace
} // namespace zorv
