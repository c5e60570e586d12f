// Entry types (table TipoComp): the two-character type every entry carries, ordinary or
// grouping, and the design ("Generar Diseño") that builds a grouping type's entry template
// from the accounts its source entries use. Shared by the maintenance window and zorv-cli.
#pragma once

#include "core/accounts/chart_of_accounts.h"
#include "core/accounts/maintenance_result.h"
#include "core/common/interaction.h"
#include "core/common/lookup_rows.h"
#include "core/common/retry.h"
#include "jet/database.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorv {

// TipoAgrupa: what a grouping type summarises. NotChosen is written as an empty text,
// which reads back as Purchases.
enum class GroupingKind {
    NotChosen = 0,
    Purchases = 1,    // the built-in type "XC"
    Sales = 2,        // "XV"
    CashAndBanks = 3, // "XB"
    OfType = 4,       // a type the user names
    Manual = 5,       // no source: the template is typed by hand
};

struct EntryType {
    QString code;
    QString name;
    bool grouping = false;                       // Agrupa "S"
    GroupingKind kind = GroupingKind::NotChosen; // as read: missing or empty is Purchases
    QString sourceCode;                          // AsientoAgrupa; typed for OfType
};

enum class EntryTypeField { Code, Name, Grouping, Kind, SourceCode };
using EntryTypeResult = MaintenanceResult<EntryTypeField>;

// The source type of a grouping kind: "XC", "XV", "XB", `typedCode` for OfType, empty
// for Manual and NotChosen. It is what AsientoAgrupa receives.
QString sourceTypeOf(GroupingKind kind, const QString& typedCode);

// What "Generar Diseño" and its batch form came to: the template lines written, or the
// engine's error that stopped them (nothing of that run is then kept).
struct DesignResult {
    bool ok = true;
    int lines = 0;
    int types = 0; // grouping types designed (batch form)
    QString error; // "Se ha producido el error N. <descripción>"
};

class EntryTypes {
public:
    static constexpr int kCodeSize = 2;
    static constexpr int kNameSize = 20;

    // Loading, saving and deleting follow the retry rule with `ui`; reads may throw
    // RetryCancelled when the user gives up, writes report it as Cancelled. The design
    // runs without the retry rule and reports its error instead.
    EntryTypes(jet::Database& db, Interaction& ui);

    // The rows of the window's two lookups: every type (code, name, grouping flag), and
    // the ordinary types only, keyed on the code.
    LookupRows typeRows();
    LookupRows ordinaryTypeRows();
    // The message shown after a design: "Proceso Finalizado!!".
    static QString finishedMessage();

    // The type whose code equals `code` (without case); a missing or empty TipoAgrupa
    // reads as Purchases.
    std::optional<EntryType> find(const QString& code);
    // Every type, in code order.
    std::vector<EntryType> list();

    // Writes the type: a blank code saves nothing (Blank); values longer than their
    // columns are refused; Add refuses a code already there, Modify one that is gone.
    // TipoAgrupa is the kind's digit and AsientoAgrupa sourceTypeOf(kind, sourceCode),
    // for ordinary types too.
    EntryTypeResult save(const EntryType& type, SaveMode mode);
    // Deletes the type, without a question; refused while an entry template line belongs
    // to it. Entries of the type are not checked.
    EntryTypeResult remove(const QString& code);

    // "Generar Diseño" for type `code` designed as `kind` (with `typedCode` for OfType):
    //  1. adds the built-in types XC, XV and XB when missing (names cut to the width of
    //     TipoComp.Nombre: "ASIENTOS DE CAJA Y BANCOS" is longer than TEXT(20));
    //  2. gives every untyped entry a built-in type by its detail (FC/NCC/NDC -> XC,
    //     FV/NCV/NDV -> XV, the rest XB);
    //  3. replaces the template of `code` by one debit line per account with debit movement
    //     in entries of the source type and one credit line per account with credit
    //     movement.
    // All of it in one transaction: a failure keeps the old template and the entries' types.
    DesignResult generateDesign(const QString& code, GroupingKind kind, const QString& typedCode);
    // "Actualizar Diseño de TODOS los Agrupados": generateDesign for every grouping type,
    // in code order, as each one is stored. Stops at the first failure.
    DesignResult updateAllDesigns();

private:
    void addBuiltInTypes();
    void assignBuiltInTypes();
    int writeTemplate(const QString& code, const QString& source);
    std::optional<EntryTypeResult> checkSizes(const EntryType& type);

    jet::Database& m_db;
    RetryRule m_retry;
};

} // namespace zorv
