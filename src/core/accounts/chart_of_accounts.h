// The chart of accounts (table PlanCuentas): finding, adding, changing and deleting an
// account with the rules the maintenance window and zorv-cli share. The hierarchy is
// explicit: each account names its grouping account in Sumariza; codes carry no structure.
#pragma once

#include "core/accounts/account_tree.h"
#include "core/accounts/maintenance_result.h"
#include "core/common/interaction.h"
#include "core/common/retry.h"
#include "core/common/save_mode.h"
#include "jet/database.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorv {

// Tipo: decides how the closing, the opening and the journal book treat the account.
enum class AccountKind { Other = 0, Result = 1, Financial = 2 };
// TipoAjuste: whether the inflation-adjusted balance restates the account.
enum class AdjustmentClass { None = 0, ByIndices = 1 };

struct Account {
    QString code; // Numero, exactly as typed
    QString name;
    bool grouping = false; // IMPUTABLE 1: sums its children, takes no journal lines
    AccountKind kind = AccountKind::Other;
    QString parent; // Sumariza: the grouping account above; empty at the top
    AdjustmentClass adjustment = AdjustmentClass::None;
};

enum class ChartField { Code, Name, Kind, Grouping, Parent, Adjustment };
using AccountResult = MaintenanceResult<ChartField>;

enum class Confirmation { Ask, Given };

// The lists of the window, in the order of their values: "Otras", "Resultado",
// "Financieras"; "0 - No Ajustable", "1 - Por Indices".
QStringList accountKindNames();
QStringList adjustmentClassNames();
// How an account is shown to the user: code + " - " + name.
QString accountCaption(const QString& code, const QString& name);
// String 3180, said of any account code that is not in the chart.
QString unknownAccountMessage();

class ChartOfAccounts {
public:
    static constexpr int kCodeSize = 8;
    static constexpr int kNameSize = 40;

    // Database steps follow the retry rule with `ui` (and `clock`, for tests). Every member
    // may throw RetryCancelled from a read when the user gives up; writes report it as
    // Cancelled.
    ChartOfAccounts(jet::Database& db, Interaction& ui,
                    RetryRule::Clock clock = std::chrono::steady_clock::now);

    // The account whose code equals `code` as the engine compares text (without case).
    // A missing name reads as empty; a missing flag, kind or class as the first entry of
    // its list (not grouping, "Otras", "0 - No Ajustable").
    std::optional<Account> find(const QString& code);
    // Every account, in code order (plain text order).
    std::vector<Account> list();
    // The rows of the account lookup tree (buildAccountTree); never fails.
    std::vector<AccountNode> tree() { return buildAccountTree(m_db); }
    // The name of the account `code`, or nothing when it is not in the chart.
    std::optional<QString> nameOf(const QString& code);
    // Whether any journal line posts to the trimmed `code`.
    bool hasMovements(const QString& code);

    // The check when the user makes `code` a grouping account: refused with "La cuenta
    // tiene asientos cargados" when journal lines post to it. Making it postable is never
    // checked.
    AccountResult checkGrouping(const QString& code);

    // Writes `account`, after these checks in this order:
    //  1. a non-blank parent must exist (3180) and must not be postable ("La Cuenta X debe
    //     ser una cuenta agrupadora"); a parent whose flag is missing passes;
    //  2. a blank code (after trimming) saves nothing: Blank;
    //  3. codes, names and parents longer than their columns are refused;
    //  4. Add: the code must not be in the chart yet; Modify: it must still be (3180,
    //     plain message);
    //  5. turning an account with journal lines into a grouping account is refused, as
    //     checkGrouping does;
    //  6. a parent that is the account itself or one of its descendants is refused (it
    //     would sum into itself), checked in the transaction that writes;
    //  7. a grouping account that other accounts sum into stays one: made postable, it is
    //     refused naming how many ("La cuenta agrupa N cuentas. ..."), in that transaction.
    // Add stores the code as typed; Modify never rewrites the code.
    AccountResult save(const Account& account, SaveMode mode);

    // Deletes the account `code`: asks "¿ Desea eliminar la cuenta contable ?" unless the
    // caller already has the user's word, then refuses when journal lines post to it, or
    // when accounts sum into it (naming how many: their parent would be gone), both checked
    // in the deleting transaction. Children are never changed.
    AccountResult remove(const QString& code, Confirmation confirmation = Confirmation::Ask);

private:
    std::optional<AccountResult> checkParent(const QString& parent);
    std::optional<AccountResult> checkSizes(const Account& account);
    bool becomesGrouping(const Account& account, SaveMode mode);
    enum class Written { Yes, Missing, Cycle, StillGroups };
    Written write(const Account& account, SaveMode mode, std::int64_t& children);
    enum class Erased { Yes, Missing, HasLines, HasChildren };
    Erased erase(const QString& code, std::int64_t& children);

    jet::Database& m_db;
    Interaction& m_ui;
    RetryRule m_retry;
};

} // namespace zorv
