// A small exercise for the adjusted and converted balances and the R.E.I. entry: a chart
// with adjustable and fixed accounts, the R.E.I. account in the options, indices of 2024,
// and entries written straight into the tables (grouping entries included).
#pragma once

#include "core/common/formats.h"
#include "core/common/scripted_interaction.h"
#include "core/reports/adjusted_balance.h"
#include "db_fixtures.h"

#include "accounts_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorv::test {

struct ItemLine {
    const char* account;
    const char* debit;
    const char* credit;
};

class AdjustedFixture : public testing::Test {
protected:
    // Chart: 1 Activo > 1.1 Caja (adjustable), 1.2 Mercaderías (adjustable); 2 Pasivo >
    // 2.1 Proveedores (fixed), 2.2 Deudas (TipoAjuste Null); 3.1 Capital (adjustable);
    // 5.1 R.E.I. (fixed, the options' R.E.I. account). Indices 2024: January 100, March
    // 200, December 260; every other month without one.
    void SetUp() override {
        m_scratch = jet::Database::open(m_dir.file("Temporal.mdb"), {.create = true});
        reset("Nueva.mdb");
    }
    // A new exercise file `name` with the chart, options and indices above.
    void reset(const std::string& name) {
        m_db = freshExercise(m_dir, name);
        account("1", "Activo", true, "", "0");
        account("1.1", "Caja", false, "1", "1");
        account("1.2", "Mercaderías", false, "1", "1");
        account("2", "Pasivo", true, "", "0");
        account("2.1", "Proveedores", false, "2", "0");
        account("2.2", "Deudas", false, "2", nullptr);
        account("3.1", "Capital", false, "", "1");
        account("5.1", "R.E.I.", false, "", "0");
        db().execute("UPDATE Opciones SET REI = '5.1', EjerFecha1 = #01/01/2024#, "
                     "EjerFecha2 = #12/31/2024#, AsiAper = 1");
        db().execute("INSERT INTO Indices ([Year], Enero, marzo, diciembre) "
                     "VALUES (2024, 100, 200, 260)");
    }

    jet::Database& db() { return *m_db; }
    jet::Database& scratch() { return *m_scratch; }

    void account(const char* code, const char* name, bool grouping, const char* parent,
                 const char* adjustment) {
        db().execute("INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, TipoAjuste) "
                     "VALUES (?, ?, ?, ?, ?)",
                     {jet::Value::text(code), jet::Value::text(name),
                      jet::Value::integer(grouping ? 1 : 0), jet::Value::text(parent),
                      adjustment ? jet::Value::text(adjustment) : jet::Value::null()});
    }

    // An entry dated `date` ("dd/mm/yyyy"); `grouped` marks it a grouping entry.
    void entry(int number, const char* date, const std::vector<ItemLine>& lines,
               bool grouped = false) {
        const jet::Value day = jet::Value::date(*parseDate(QString::fromUtf8(date)));
        db().execute("INSERT INTO Asientos (Asiento, Fecha, Agrupado) VALUES (?, ?, ?)",
                     {jet::Value::integer(number), day, jet::Value::text(grouped ? "S" : "N")});
        for (const ItemLine& l : lines)
            db().execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) "
                         "VALUES (?, ?, ?, ?, ?)",
                         {jet::Value::integer(number), day, jet::Value::text(l.account),
                          jet::Value::currency(*jet::Currency::fromDecimal(l.debit)),
                          jet::Value::currency(*jet::Currency::fromDecimal(l.credit))});
    }

    AdjustedRequest year(int closingMonth = 12, const char* from = "1", const char* to = "5.1") {
        AdjustedRequest r;
        r.from = *parseDate(QStringLiteral("01/01/2024"));
        r.to = *parseDate(QStringLiteral("31/12/2024"));
        r.fromAccount = QString::fromUtf8(from);
        r.toAccount = QString::fromUtf8(to);
        r.closingMonth = closingMonth;
        r.closingYear = 2024;
        return r;
    }

    // "code|saldo" of the postable rows of Informe.
    std::vector<std::string> postableRows() {
        return rows(scratch(), "SELECT Cuenta, Saldo FROM Informe WHERE Imputable = 'S'");
    }

    TempDir m_dir;
    std::unique_ptr<jet::Database> m_db;
    std::unique_ptr<jet::Database> m_scratch;
    ScriptedInteraction m_ui;
};

} // namespace zorv::test
