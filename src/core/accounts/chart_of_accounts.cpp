// The chart's rules. Codes typed by users are bound as parameters; "Numero = ?" compares
// as the engine compares text, without case, as the window's find and seek did.
#include "core/accounts/chart_of_accounts.h"

#include "core/common/text_rules.h"
#include "core/journal/transaction_scope.h"
#include "jet/error.h"

#include <set>

using namespace Qt::StringLiterals;

namespace zorv {

namespace {

const QString kGroupingHasLines = u"La cuenta tiene asientos cargados"_s;
const QString kHasMovements = u"La cuenta tiene movimientos. No puede eliminarse."_s;
const QString kDeleteQuestion = u"¿ Desea eliminar la cuenta contable ?"_s;
const QString kAlreadyInChart = u"El código ya existe en el plan de cuentas"_s;

// Column order matters: accountOf reads by position, 0 code, 1 name, 2 grouping flag, 3 parent, 4
// kind, 5 adjustment class.
constexpr const char* kColumns = "Numero, Nombre, IMPUTABLE, Sumariza, Tipo, TipoAjuste";

jet::Value text(const QString& s) {
    return jet::Value::text(s.toStdString());
}

QString textOf(const jet::Value& v) {
    return v.isNull() ? QString() : QString::fromStdString(v.toText());
}

// A null Tipo reads as 0, and so does Other; 1 is Result, 2 is Financial, and any other stored
// number, e.g. 7, also reads as Other.
AccountKind kindOf(const jet::Value& v) {
    const std::int64_t n = v.isNull() ? 0 : v.toInt();
    return n == 1 ? AccountKind::Result : n == 2 ? AccountKind::Financial : AccountKind::Other;
}

Account accountOf(const jet::Cursor& row) {
    Account a;
    a.code = textOf(row.value(0));
    a.name = textOf(row.value(1));
    // Any non-zero IMPUTABLE means grouping; a null flag reads as postable.
    a.grouping = !row.value(2).isNull() && row.value(2).toInt() != 0;
    a.parent = textOf(row.value(3));
    a.kind = kindOf(row.value(4));
    // TipoAjuste is stored as text: only "1" after trimming, e.g. " 1", means ByIndices; anything
    // else, null included, is None.
    a.adjustment = textOf(row.value(5)).trimmed() == u"1"_s ? AdjustmentClass::ByIndices
                                                            : AdjustmentClass::None;
    return a;
}

// The engine's own refusal of a value too long for `column`.
AccountResult tooLong(ChartField field, const char* column) {
    return AccountResult::refused(
        field, QString::fromStdString(jet::describeError(jet::kErrFieldTooSmall, column)));
}

QString cycleMessage(const Account& a) {
    return u"La Cuenta "_s + a.code + u" no puede sumarizar en "_s + a.parent +
           u": es la misma cuenta o una de sus subcuentas"_s;
}

// Whether climbing from `parent` through Sumariza reaches `code` (compared as the engine
// compares text, without case): then `code` would sum into itself. A chain that already
// loops stops at the first account seen twice.
bool reachesItself(jet::Database& db, const QString& code, QString parent) {
    // Holds the folded codes already climbed. With code "X" and a chain A→B→A, the climb folds a,
    // then b, then meets a again and returns false instead of looping.
    std::set<QString> seen;
    // A blank Sumariza is the top of the chain, so no loop is possible past it.
    while (!parent.trimmed().isEmpty()) {
        const QString key = parent.trimmed().toCaseFolded();
        // Example: saving "1.1" with parent "1" while account 1 sums into "1.1" climbs 1 → 1.1 and
        // returns true.
        if (key == code.trimmed().toCaseFolded()) return true;
        if (!seen.insert(key).second) return false;
        jet::Cursor row =
            db.query("SELECT Sumariza FROM PlanCuentas WHERE Numero = ?", {text(parent.trimmed())});
        // A parent that is not in the chart ends the climb with false; checkParent reports that
        // case separately.
        if (!row.next()) return false;
        parent = textOf(row.value(0));
    }
    return false;
}

// Journal lines posting to the trimmed `code`, and accounts summing into it (their
// Sumariza, trimmed, is `code`; the account itself aside).
bool hasLinesOn(jet::Database& db, const QString& code) {
    // TOP 1: a single row is enough to prove that a line posts to the account.
    jet::Cursor line = db.query("SELECT TOP 1 Cuenta FROM Asientos_Items WHERE Cuenta = ?",
                                {text(code.trimmed())});
    return line.next();
}

std::int64_t childCount(jet::Database& db, const QString& code) {
    // Trim(Sumariza) still counts a child whose parent was stored with spaces; Numero <> ? leaves
    // out an account that names itself as its own parent.
    jet::Cursor count =
        db.query("SELECT Count(*) FROM PlanCuentas WHERE Trim(Sumariza) = ? AND Numero <> ?",
                 {text(code.trimmed()), text(code)});
    // No row reads as zero children.
    return count.next() ? count.value(0).toInt() : 0;
}

// Singular only for exactly one: "La cuenta agrupa 1 cuenta", but "La cuenta agrupa 3 cuentas".
QString childrenText(std::int64_t children) {
    return u"La cuenta agrupa "_s + QString::number(children) +
           (children == 1 ? u" cuenta"_s : u" cuentas"_s);
}

// Deleting it would leave its children summing into an account that is not there.
QString hasChildrenMessage(std::int64_t children) {
    return childrenText(children) +
           u". No puede eliminarse: cambie antes la cuenta agrupadora de esas cuentas."_s;
}

// Making it postable would leave its children under an account that cannot group them.
QString stillGroupsMessage(std::int64_t children) {
    return childrenText(children) + u". Debe ser una cuenta agrupadora."_s;
}

// The order must match the placeholders of write's INSERT and UPDATE: name, flag, parent, kind,
// class, then the code that write appends. The class goes as the text "0" or "1", which is how
// accountOf reads it back.
jet::Params valuesOf(const Account& a) {
    return {text(a.name), jet::Value::integer(a.grouping ? 1 : 0, jet::Type::Integer),
            text(a.parent), jet::Value::integer(int(a.kind), jet::Type::Integer),
            text(QString::number(int(a.adjustment)))};
}

} // namespace

// Position i names AccountKind value i, so a list position and the enum convert directly.
QStringList accountKindNames() {
    return {u"Otras"_s, u"Resultado"_s, u"Financieras"_s};
}

QStringList adjustmentClassNames() {
    return {u"0 - No Ajustable"_s, u"1 - Por Indices"_s};
}

QString accountCaption(const QString& code, const QString& name) {
    return code + u" - "_s + name;
}

QString unknownAccountMessage() {
    return u"El código no existe en el plan de cuentas"_s;
}

ChartOfAccounts::ChartOfAccounts(jet::Database& db, Interaction& ui, RetryRule::Clock clock)
    : m_db(db)
    , m_ui(ui)
    , m_retry(ui, std::move(clock)) {}

std::optional<Account> ChartOfAccounts::find(const QString& code) {
    return m_retry.run([&]() -> std::optional<Account> {
        // Numero = ? matches without case, so find("ab1") returns a stored "AB1" with its stored
        // spelling; ORDER BY fixes which row comes first when several match.
        jet::Cursor row = m_db.query(std::string("SELECT ") + kColumns +
                                         " FROM PlanCuentas WHERE Numero = ? ORDER BY Numero",
                                     {text(code)});
        if (!row.next()) return std::nullopt;
        return accountOf(row);
    });
}

std::vector<Account> ChartOfAccounts::list() {
    // The vector is built inside the retried lambda, so a repeated attempt starts from an empty
    // list rather than adding to a partial one.
    return m_retry.run([&] {
        std::vector<Account> accounts;
        jet::Cursor rows =
            m_db.query(std::string("SELECT ") + kColumns + " FROM PlanCuentas ORDER BY Numero");
        while (rows.next())
            accounts.push_back(accountOf(rows));
        return accounts;
    });
}

std::optional<QString> ChartOfAccounts::nameOf(const QString& code) {
    const auto account = find(code);
    if (!account) return std::nullopt;
    return account->name;
}

bool ChartOfAccounts::hasMovements(const QString& code) {
    return m_retry.run([&] { return hasLinesOn(m_db, code); });
}

AccountResult ChartOfAccounts::checkGrouping(const QString& code) {
    if (hasMovements(code)) return AccountResult::refused(ChartField::Grouping, kGroupingHasLines);
    return AccountResult::done();
}

std::optional<AccountResult> ChartOfAccounts::checkParent(const QString& parent) {
    // A blank parent puts the account at the top of the chart, so there is nothing to check.
    if (parent.trimmed().isEmpty()) return std::nullopt;
    const std::optional<jet::Value> flag = m_retry.run([&]() -> std::optional<jet::Value> {
        jet::Cursor row =
            m_db.query("SELECT IMPUTABLE FROM PlanCuentas WHERE Numero = ?", {text(parent)});
        if (!row.next()) return std::nullopt;
        return row.value(0);
    });
    if (!flag) return AccountResult::refused(ChartField::Parent, unknownAccountMessage());
    // A null flag passes, and so does any non-zero flag; only an explicit 0, a postable account,
    // is refused.
    if (!flag->isNull() && flag->toInt() == 0)
        return AccountResult::refused(ChartField::Parent, u"La Cuenta "_s + parent +
                                                              u" debe ser una cuenta agrupadora"_s);
    return std::nullopt;
}

std::optional<AccountResult> ChartOfAccounts::checkSizes(const Account& a) {
    // A line break or tab would split the account in a listing and in `account load`.
    if (auto problem = storedTextProblem(a.code, u"El código"_s, 0))
        return AccountResult::refused(ChartField::Code, *problem);
    if (auto problem = storedTextProblem(a.name, u"El nombre"_s, 0))
        return AccountResult::refused(ChartField::Name, *problem);
    // Lengths are QString sizes in UTF-16 units, compared with widths 8 and 40; the parent is held
    // to the code's width because Sumariza holds a code.
    if (a.code.size() > kCodeSize) return tooLong(ChartField::Code, "Numero");
    if (a.name.size() > kNameSize) return tooLong(ChartField::Name, "Nombre");
    if (a.parent.size() > kCodeSize) return tooLong(ChartField::Parent, "Sumariza");
    return std::nullopt;
}

// Only a change from postable to grouping needs the lines check. Add with the flag set always
// counts as one; Modify counts only when the stored account is postable. A Modify whose account
// has vanished gives false here, and write then reports it as Missing.
bool ChartOfAccounts::becomesGrouping(const Account& account, SaveMode mode) {
    if (!account.grouping) return false;
    if (mode == SaveMode::Add) return true;
    const auto stored = find(account.code);
    return stored && !stored->grouping;
}

// The parent chain and the children are checked in the writing transaction, so that two
// users cannot close a loop, or leave children under a postable account, between them.
ChartOfAccounts::Written ChartOfAccounts::write(const Account& a, SaveMode mode,
                                                std::int64_t& children) {
    // The code is appended after the five values, so it fills the last placeholder, which is
    // Numero in both statements.
    jet::Params values = valuesOf(a);
    values.add(text(a.code));
    return m_retry.run([&] {
        TransactionScope transaction(m_db);
        // Both checks run before any write in this attempt, so a Cycle or StillGroups return
        // leaves PlanCuentas untouched.
        if (reachesItself(m_db, a.code, a.parent)) return Written::Cycle;
        // Only an account saved as postable is counted. Example: making 1 postable while 1.1 and
        // 1.2 sum into it gives 2, and StillGroups.
        children = a.grouping ? 0 : childCount(m_db, a.code);
        if (children > 0) return Written::StillGroups;
        bool found = false;
        if (mode == SaveMode::Add) {
            m_db.execute("INSERT INTO PlanCuentas (Nombre, IMPUTABLE, Sumariza, Tipo, "
                         "TipoAjuste, Numero) VALUES (?, ?, ?, ?, ?, ?)",
                         values);
            found = true;
        } else {
            // UPDATE returns the rows it changed; 0 means the account was deleted after save's
            // existence check, which gives Missing.
            found = m_db.execute("UPDATE PlanCuentas SET Nombre = ?, IMPUTABLE = ?, Sumariza = ?, "
                                 "Tipo = ?, TipoAjuste = ? WHERE Numero = ?",
                                 values) > 0;
        }
        transaction.commit();
        return found ? Written::Yes : Written::Missing;
    });
}

AccountResult ChartOfAccounts::save(const Account& account, SaveMode mode) {
    try {
        // The order of these steps decides which message the user sees first: a bad parent is
        // reported even when the code is blank.
        if (auto refused = checkParent(account.parent)) return *refused;
        if (account.code.trimmed().isEmpty()) return AccountResult::with(MaintenanceStatus::Blank);
        if (auto refused = checkSizes(account)) return *refused;
        // find may throw RetryCancelled, which the handler below turns into Cancelled.
        const bool exists = find(account.code).has_value();
        if (mode == SaveMode::Add && exists)
            return AccountResult::refused(ChartField::Code, kAlreadyInChart);
        if (mode == SaveMode::Modify && !exists)
            return AccountResult::refused(ChartField::Code, unknownAccountMessage(), Icon::None);
        // becomesGrouping runs first, so the lines query happens only for a real change from
        // postable to grouping.
        if (becomesGrouping(account, mode) && hasMovements(account.code))
            return AccountResult::refused(ChartField::Grouping, kGroupingHasLines);
        std::int64_t children = 0;
        switch (write(account, mode, children)) {
        case Written::Yes:
            return AccountResult::done();
        case Written::Cycle:
            return AccountResult::refused(ChartField::Parent, cycleMessage(account));
        case Written::StillGroups:
            return AccountResult::refused(ChartField::Grouping, stillGroupsMessage(children));
        case Written::Missing:
            break;
        }
        // Reached only through Missing: the account disappeared between the check and the write.
        return AccountResult::refused(ChartField::Code, unknownAccountMessage(), Icon::None);
    } catch (const RetryCancelled&) {
        return AccountResult::with(MaintenanceStatus::Cancelled);
    }
}

// Lines and children are looked for in the deleting transaction, so that neither can
// appear between the check and the deletion.
ChartOfAccounts::Erased ChartOfAccounts::erase(const QString& code, std::int64_t& children) {
    return m_retry.run([&] {
        TransactionScope transaction(m_db);
        // Lines are checked before children, so an account that has both is reported for its
        // lines.
        if (hasLinesOn(m_db, code)) return Erased::HasLines;
        children = childCount(m_db, code);
        if (children > 0) return Erased::HasChildren;
        const auto deleted = m_db.execute("DELETE FROM PlanCuentas WHERE Numero = ?", {text(code)});
        transaction.commit();
        // No deleted row means the account was not there, or another user removed it first; this
        // leads to the plain 3180 message without an icon.
        return deleted == 0 ? Erased::Missing : Erased::Yes;
    });
}

AccountResult ChartOfAccounts::remove(const QString& code, Confirmation confirmation) {
    // Any answer other than Yes returns Declined before the database is touched; with
    // Confirmation::Given no question is asked.
    if (confirmation == Confirmation::Ask &&
        m_ui.ask(kDeleteQuestion, Buttons::YesNo, Icon::Question) != Answer::Yes)
        return AccountResult::with(MaintenanceStatus::Declined);
    try {
        std::int64_t children = 0;
        switch (erase(code, children)) {
        case Erased::Yes:
            return AccountResult::done();
        case Erased::HasLines:
            return AccountResult::refused(ChartField::Code, kHasMovements);
        case Erased::HasChildren:
            return AccountResult::refused(ChartField::Code, hasChildrenMessage(children));
        case Erased::Missing:
            break;
        }
        return AccountResult::refused(ChartField::Code, unknownAccountMessage(), Icon::None);
    } catch (const RetryCancelled&) {
        return AccountResult::with(MaintenanceStatus::Cancelled);
    }
}

} // namespace zorv
