// The two ways of loading the book, kept side by side so they do the same work.
#include "book_load.h"

#include "bench_support.h"

#include "jet/database.h"

#include <sqlite3.h>

#include <filesystem>

namespace bench {
namespace {

const char* const kSchema[] = {
    "CREATE TABLE PlanCuentas (Numero TEXT(8) NOT NULL, Nombre TEXT(40), IMPUTABLE INTEGER, "
    "Sumariza TEXT(8))",
    "CREATE UNIQUE INDEX PrimaryKey ON PlanCuentas (Numero) WITH PRIMARY",
    "CREATE TABLE Asientos (Asiento LONG NOT NULL, Fecha DATETIME, TComp TEXT(2), Detalle "
    "TEXT(100))",
    "CREATE UNIQUE INDEX PrimaryKey ON Asientos (Asiento) WITH PRIMARY",
    "CREATE TABLE Asientos_Items (Asiento LONG, Fecha DATETIME, Cuenta TEXT(8), CuenDesc TEXT(50), "
    "Debe CURRENCY, Haber CURRENCY, ID COUNTER, CONSTRAINT AsientosAsientos_Items FOREIGN KEY "
    "(Asiento) REFERENCES Asientos (Asiento) ON UPDATE CASCADE ON DELETE CASCADE)",
    "CREATE INDEX Asiento ON Asientos_Items (Asiento)",
    "CREATE INDEX cuenta ON Asientos_Items (Cuenta, Fecha, Asiento, Debe, Haber)",
};

const char* const kInsertAccount =
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza) VALUES (?, ?, ?, ?)";
const char* const kInsertEntry =
    "INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (?, ?, ?, ?)";
const char* const kInsertItem = "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, "
                                "Debe, Haber) VALUES (?, ?, ?, ?, ?, ?)";

jet::Value dateValue(std::int32_t day) {
    return jet::Value::date(jet::DateTime{day, 0});
}

jet::Value money(std::int64_t units) {
    return jet::Value::currency(jet::Currency::fromUnits(units));
}

// What each loader folds, so that a loader that skipped or altered rows shows.
void addItem(Checksum& sum, const Book& book, const ItemRow& item) {
    sum.addInt(item.asiento);
    sum.addSeconds(std::int64_t(item.day) * 86400);
    sum.addText(book.accounts[item.account].numero);
    sum.addMoney(item.debe);
    sum.addMoney(item.haber);
}

} // namespace

std::unique_ptr<jet::Database> createExerciseDatabase(const std::string& path) {
    std::filesystem::remove(path);
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
    auto db = jet::Database::open(path, {.create = true});
    for (const char* statement : kSchema)
        db->execute(statement);
    return db;
}

std::uint64_t loadThroughLayer(jet::Database& db, const Book& book) {
    Checksum sum;
    db.beginTransaction();
    jet::Prepared account = db.prepare(kInsertAccount);
    for (const Account& a : book.accounts)
        account.execute({jet::Value::text(a.numero), jet::Value::text(a.nombre),
                         jet::Value::integer(a.imputable, jet::Type::Integer),
                         jet::Value::text(a.sumariza)});
    jet::Prepared entry = db.prepare(kInsertEntry);
    jet::Prepared item = db.prepare(kInsertItem);
    std::size_t next = 0;
    for (const EntryRow& e : book.entries) {
        entry.execute({jet::Value::integer(e.asiento), dateValue(e.day), jet::Value::text(e.tcomp),
                       jet::Value::text(e.detalle)});
        for (; next < book.items.size() && book.items[next].asiento == e.asiento; ++next) {
            const ItemRow& i = book.items[next];
            const Account& a = book.accounts[i.account];
            item.execute({jet::Value::integer(i.asiento), dateValue(i.day),
                          jet::Value::text(a.numero), jet::Value::text(a.nombre), money(i.debe),
                          money(i.haber)});
            addItem(sum, book, i);
        }
    }
    db.commit();
    return sum.value();
}

std::uint64_t loadRaw(sqlite3* db, const Book& book) {
    Checksum sum;
    rawExec(db, "BEGIN IMMEDIATE");
    {
        RawStatement account(db, "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza) "
                                 "VALUES (?, ?, ?, ?)");
        for (const Account& a : book.accounts) {
            account.bindText(1, a.numero);
            account.bindText(2, a.nombre);
            account.bindInt(3, a.imputable);
            account.bindText(4, a.sumariza);
            account.step();
            account.reset();
        }
        RawStatement entry(
            db, "INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (?, ?, ?, ?)");
        RawStatement item(db, "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, "
                              "Haber) VALUES (?, ?, ?, ?, ?, ?)");
        char date[20];
        std::size_t next = 0;
        for (const EntryRow& e : book.entries) {
            formatStorageDate(e.day, date);
            entry.bindInt(1, e.asiento);
            entry.bindText(2, date);
            entry.bindText(3, e.tcomp);
            entry.bindText(4, e.detalle);
            entry.step();
            entry.reset();
            for (; next < book.items.size() && book.items[next].asiento == e.asiento; ++next) {
                const ItemRow& i = book.items[next];
                const Account& a = book.accounts[i.account];
                formatStorageDate(i.day, date);
                item.bindInt(1, i.asiento);
                item.bindText(2, date);
                item.bindText(3, a.numero);
                item.bindText(4, a.nombre);
                item.bindInt(5, i.debe);
                item.bindInt(6, i.haber);
                item.step();
                item.reset();
                addItem(sum, book, i);
            }
        }
    }
    rawExec(db, "COMMIT");
    return sum.value();
}

} // namespace bench
