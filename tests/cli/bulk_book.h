// A small exercise for the end-to-end tests of the operations that change many entries at
// once (grouping, bulk deletion, renumbering): made by `zorv-cli template`, a 2024 chart
// with text-ordered codes, sales of type FV summarised by the grouping type VA, and a few
// other entries; with readers of its rows.
#pragma once

#include "cli_run.h"
#include "core/common/formats.h"
#include "core/common/scripted_interaction.h"
#include "core/journal/entry_store.h"
#include "jet/database.h"
#include "support/query_rows.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zorv::test {

// Builds the shared test book and opens it. writeBulkBook first makes a template through zorv-cli
// and opens it with openBook. It then writes the chart, voucher types, templates and results
// concepts with raw SQL, and saves every entry through EntryStore inside one transaction, so the
// entries get the numbers the store assigns. Entries follow in date order per month: the sales
// first, then that month's purchase. With salesPerMonth 2 that gives 3 entries a month and 36 in
// all.
inline std::unique_ptr<jet::Database> openBook(const std::string& path) {
    return jet::Database::open(path, {.password = defaultPassword()});
}

// Writes the book into `path`: `salesPerMonth` sales (D 1101 121 / H 4101 100 / H 2102 21)
// on days 1 to 28 of every month, then one purchase per month of type FC spread over the
// accounts 10, 1102, 1999 and 20.
inline void writeBulkBook(const TempDir& dir, const std::string& path, int salesPerMonth) {
    ASSERT_EQ(runCli(dir, "template '" + path + "'").status, 0);
    auto db = openBook(path);
    // Only account 1 has IMPUTABLE 1, and the renumber test's refusal of --into 1 as a grouping
    // account rests on that. VA groups FV entries, and its template puts 1101 with DH 0 and 4101
    // and 2102 with DH 1. The grouping test's result shows 0 on the debit side and 1 on the credit
    // side. Accounts 10, 1999 and 20 are listed in the results concepts so that renumbering must
    // move them there too.
    for (const char* sql : {
             "UPDATE Opciones SET EjerFecha1 = #01/01/2024#, EjerFecha2 = #12/31/2024#",
             "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1', 'Activo', 1)",
             "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('10', 'Diez', 0)",
             "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1101', 'Caja', 0)",
             "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1102', 'Banco', 0)",
             "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1999', 'Otros', 0)",
             "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('2', 'Pasivo', 0)",
             "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('20', 'Deudas', 0)",
             "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('2102', 'IVA', 0)",
             "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('3', 'Destino', 0)",
             "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('4101', 'Ventas', 0)",
             "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('5101', 'Compras', 0)",
             "INSERT INTO TipoComp (Codigo, Nombre, Agrupa) VALUES ('FV', 'Venta', 'N')",
             "INSERT INTO TipoComp (Codigo, Nombre, Agrupa) VALUES ('FC', 'Compra', 'N')",
             "INSERT INTO TipoComp (Codigo, Nombre, Agrupa, AsientoAgrupa) "
             "VALUES ('VA', 'Ventas agrupadas', 'S', 'FV')",
             "INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('VA', '1101', 0)",
             "INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('VA', '4101', 1)",
             "INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('VA', '2102', 1)",
             "INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('FC', '10', 0)",
             "INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('FC', '1102', 0)",
             "INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES ('FC', '3', 0)",
             "INSERT INTO EstadoResultados_Items (CodConcepto, Subcuenta) VALUES (1, '1999')",
             "INSERT INTO EstadoResultados_Items (CodConcepto, Subcuenta) VALUES (1, '10')",
             "INSERT INTO EstadoResultados_Items (CodConcepto, Subcuenta) VALUES (2, '20')",
         })
        db->execute(sql);
    // Has no scripted answers, and is given to the store for any question it asks while saving.
    ScriptedInteraction ui;
    EntryStore store(*db, ui);
    // Builds a WorkLine from the account, three empty fields, then the debit and credit text; an
    // empty string means no amount on that side.
    const auto line = [](const char* account, const char* debit, const char* credit) {
        return WorkLine{QString::fromLatin1(account), {}, {}, {}, QString::fromLatin1(debit),
                        QString::fromLatin1(credit)};
    };
    // month % 4 picks the account: months 1, 5 and 9 use 1102, 2, 6 and 10 use 1999, 3, 7 and 11
    // use 20, and 4, 8 and 12 use 10, so each account gets three purchases.
    const char* purchaseAccounts[] = {"10", "1102", "1999", "20"};
    // Everything below commits together at the end of the loops.
    db->beginTransaction();
    for (int month = 1; month <= 12; ++month) {
        for (int i = 0; i < salesPerMonth; ++i) {
            // Entry number 0 lets the store choose the number. The day is 1 + i % 28, so with 4
            // sales a month the days are 1 to 4.
            const EntryHeader sale{0, *jet::DateTime::fromParts(2024, month, 1 + i % 28),
                                   QStringLiteral("Venta"), QStringLiteral("FV")};
            ASSERT_TRUE(store
                            .saveEntry(SaveMode::Add, sale,
                                       {line("1101", "121", ""), line("4101", "", "100"),
                                        line("2102", "", "21")})
                            .saved());
        }
        // Every purchase is dated the 15th, after the month's sales, which stay within days 1 to
        // 28 in the sizes these tests use.
        const EntryHeader purchase{0, *jet::DateTime::fromParts(2024, month, 15),
                                   QStringLiteral("Compra"), QStringLiteral("FC")};
        ASSERT_TRUE(
            store
                .saveEntry(SaveMode::Add, purchase,
                           {line(purchaseAccounts[month % 4], "50", ""), line("5101", "", "50")})
                .saved());
    }
    // Only after this commit does the file hold the entries written by the store.
    db->commit();
}

} // namespace zorv::test
