// A small ledger database in a temporary folder for the recordset and definition tests:
// the chart, entry headers and entry lines with the indexes the services open them on,
// and builders that fill them.
#pragma once

#include "jet/database.h"
#include "jet/error.h"
#include "jet/recordset.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace jet::test {

inline const char* const kLedgerSchema[] = {
    "CREATE TABLE PlanCuentas (Numero TEXT(8) NOT NULL, Nombre TEXT(40), IMPUTABLE INTEGER)",
    "CREATE UNIQUE INDEX PrimaryKey ON PlanCuentas (Numero) WITH PRIMARY",
    "CREATE INDEX Numero ON PlanCuentas (Numero)",
    "CREATE TABLE Asientos (Asiento LONG NOT NULL, Fecha DATETIME, Detalle TEXT(100))",
    "CREATE UNIQUE INDEX PrimaryKey ON Asientos (Asiento) WITH PRIMARY",
    "CREATE TABLE Asientos_Items (Asiento LONG, Fecha DATETIME, Cuenta TEXT(8), CuenDesc TEXT(50), "
    "Debe CURRENCY, Haber CURRENCY, ID COUNTER)",
    "CREATE INDEX Asiento ON Asientos_Items (Asiento)",
    "CREATE INDEX cuenta ON Asientos_Items (Cuenta, Fecha, Asiento, Debe, Haber)",
};

inline Value day(int y, int m, int d) {
    return Value::date(*DateTime::fromParts(y, m, d));
}
inline Value money(std::int64_t units) {
    return Value::currency(Currency::fromUnits(units));
}

// The Jet error number `f` raises; 0 when it raises none.
inline int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

inline std::unique_ptr<Database> openLedger(const std::string& path, bool create = false) {
    auto db = Database::open(path, {.password = "clave", .create = create});
    if (create)
        for (const char* sql : kLedgerSchema)
            db->execute(sql);
    return db;
}

inline void addAccount(Database& db, const std::string& numero, const std::string& nombre = "") {
    db.execute("INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES (?, ?, 1)",
               {Value::text(numero), Value::text(nombre.empty() ? "Cuenta " + numero : nombre)});
}

inline void addEntry(Database& db, int asiento, const Value& fecha, const std::string& detalle) {
    db.execute("INSERT INTO Asientos (Asiento, Fecha, Detalle) VALUES (?, ?, ?)",
               {Value::integer(asiento), fecha, Value::text(detalle)});
}

// Debe and Haber in ten-thousandths.
inline void addLine(Database& db, int asiento, const Value& fecha, const std::string& cuenta,
                    std::int64_t debe, std::int64_t haber) {
    db.execute(
        "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) VALUES (?, ?, ?, ?, ?)",
        {Value::integer(asiento), fecha, Value::text(cuenta), money(debe), money(haber)});
}

// A fresh ledger for each test.
class LedgerTest : public testing::Test {
protected:
    void SetUp() override { db = openLedger(dir.file("e.mdb"), true); }
    std::unique_ptr<Database> openDatabase() { return openLedger(dir.file("e.mdb")); }
    void account(const std::string& numero, const std::string& nombre = "") {
        addAccount(*db, numero, nombre);
    }
    void entry(int asiento, const Value& fecha, const std::string& detalle) {
        addEntry(*db, asiento, fecha, detalle);
    }
    void line(int asiento, const Value& fecha, const std::string& cuenta, std::int64_t debe,
              std::int64_t haber) {
        addLine(*db, asiento, fecha, cuenta, debe, haber);
    }

    zorv::test::TempDir dir;
    std::unique_ptr<Database> db;
};

// Where a recordset stands: the field's text on a row, else "B" and/or "E".
inline std::string stateOf(const Recordset& rs, const std::string& field) {
    if (!rs.bof() && !rs.eof()) return rs.field(field).toText();
    return std::string(rs.bof() ? "B" : "") + (rs.eof() ? "E" : "");
}

} // namespace jet::test
