// Account renumbering: set-based statements over the range, every code bound.
#include "core/accounts/account_renumbering.h"

#include "core/common/progress_stop.h"
#include "core/journal/chart_lookup.h"
#include "core/journal/transaction_scope.h"

namespace zorv {

namespace {

using Result = MaintenanceResult<RenumberField>;

jet::Value text(const QString& s) {
    return jet::Value::text(s.toStdString());
}

// The accounts of the range, as a subquery bound with (from, to).
const std::string kRange = "(SELECT Numero FROM PlanCuentas WHERE Numero >= ? AND Numero <= ?)";

QString unknownCode() {
    return QStringLiteral("El código no existe en el plan de cuentas");
}

} // namespace

QString RenumberResult::doneMessage() {
    return QStringLiteral("Cuentas reenumeradas");
}

QString RenumberResult::stoppedMessage() {
    return QStringLiteral("Proceso interrumpido. No se movió ninguna cuenta.");
}

AccountRenumbering::AccountRenumbering(jet::Database& exercise, Interaction& ui)
    : m_db(exercise)
    , m_ui(ui)
    , m_rule(ui)
    , m_progress(&ui.progress()) {}

// The refusals, in the order the fields are checked; `destination` receives the
// destination's code as the chart holds it.
RenumberResult AccountRenumbering::check(const RenumberRequest& r, QString& destination) {
    const ChartLookup chart(m_db);
    const std::pair<const QString*, RenumberField> fields[] = {
        {&r.from, RenumberField::From},
        {&r.to, RenumberField::To},
        {&r.destination, RenumberField::Destination}};
    for (const auto& [code, field] : fields)
        if (!chart.account(*code))
            return {Result::refused(field, unknownCode(), Icon::Information)};
    const AccountInfo into = *chart.account(r.destination);
    destination = into.code;
    RenumberResult result;
    jet::Cursor range = m_db.query("SELECT Numero FROM PlanCuentas WHERE Numero >= ? AND "
                                   "Numero <= ? ORDER BY Numero",
                                   {text(r.from.trimmed()), text(r.to.trimmed())});
    bool destinationInRange = false;
    while (range.next()) {
        ++result.accounts;
        destinationInRange =
            destinationInRange || QString::fromStdString(range.value(0).toText())
                                          .compare(into.code, Qt::CaseInsensitive) == 0;
    }
    if (result.accounts == 0)
        return {Result::refused(RenumberField::From, QStringLiteral("No hay cuentas"),
                                Icon::Information)};
    if (!into.postable)
        return {Result::refused(RenumberField::Destination,
                                QStringLiteral("La cuenta no debe ser una cuenta agrupadora"))};
    if (destinationInRange)
        return {Result::refused(RenumberField::Destination,
                                QStringLiteral("La cuenta destino no puede estar dentro del "
                                               "rango de cuentas a reenumerar"))};
    jet::Cursor lines = m_db.query("SELECT Count(*) FROM Asientos_Items WHERE Cuenta IN " + kRange,
                                   {text(r.from.trimmed()), text(r.to.trimmed())});
    result.lines = lines.next() ? lines.value(0).toInt() : 0;
    return result;
}

RenumberResult AccountRenumbering::renumber(const RenumberRequest& request) {
    try {
        QString destination;
        RenumberResult result = m_rule.run([&] { return check(request, destination); });
        if (!result.outcome.ok()) return result;
        const QString question =
            QStringLiteral("Se moverán ") + QString::number(result.lines) +
            QStringLiteral(" renglones de asientos y las referencias de las cuentas ") +
            request.from.trimmed() + QStringLiteral(" a ") + request.to.trimmed() +
            QStringLiteral(" (") + QString::number(result.accounts) +
            QStringLiteral(" cuentas) a la cuenta ") + destination +
            QStringLiteral(". ¿ Confirma ?");
        if (m_ui.ask(question, Buttons::YesNo, Icon::Question,
                     QStringLiteral("Reenumerar Cuentas")) != Answer::Yes)
            return {Result::with(MaintenanceStatus::Declined), result.accounts, 0};
        m_progress->start(5);
        result.lines = m_rule.run([&] { return move(request, destination); });
        m_progress->finish();
        return result;
    } catch (const RetryCancelled&) {
        m_progress->finish();
        return {Result::with(MaintenanceStatus::Cancelled)};
    } catch (const ProgressStopped&) {
        m_progress->finish();
        return {Result::with(MaintenanceStatus::Cancelled)};
    }
}

// Everything in one transaction, the range read again inside it; one step per statement.
qint64 AccountRenumbering::move(const RenumberRequest& r, const QString& destination) {
    TransactionScope transaction(m_db);
    const jet::Params params{text(destination), text(r.from.trimmed()), text(r.to.trimmed())};
    m_db.execute("UPDATE DiseñoAsientos SET NumeroCuenta = ? WHERE NumeroCuenta IN " + kRange,
                 params);
    stepOrStop(*m_progress, 1);
    m_db.execute("UPDATE EstadoResultados_Items SET Subcuenta = ? WHERE Subcuenta IN " + kRange,
                 params);
    stepOrStop(*m_progress, 2);
    m_db.execute("UPDATE Modelos SET Cuenta = ? WHERE Cuenta IN " + kRange, params);
    stepOrStop(*m_progress, 3);
    const qint64 lines =
        m_db.execute("UPDATE Asientos_Items SET Cuenta = ? WHERE Cuenta IN " + kRange, params);
    stepOrStop(*m_progress, 4);
    mergeDuplicates(destination);
    stepOrStop(*m_progress, 5);
    transaction.commit();
    return lines;
}

// A template keeps one line per account and side, a concept one row per account: a merge
// that brought the destination in twice leaves it once.
void AccountRenumbering::mergeDuplicates(const QString& destination) {
    const jet::Value into = text(destination);
    struct Twice {
        jet::Value key, side;
    };
    std::vector<Twice> templates, concepts;
    jet::Cursor t = m_db.query("SELECT Codigo, Nz(DH, 0) FROM Modelos WHERE Cuenta = ? "
                               "GROUP BY Codigo, Nz(DH, 0) HAVING Count(*) > 1",
                               {into});
    while (t.next())
        templates.push_back({t.value(0), t.value(1)});
    jet::Cursor c = m_db.query("SELECT CodConcepto FROM EstadoResultados_Items WHERE "
                               "Subcuenta = ? GROUP BY CodConcepto HAVING Count(*) > 1",
                               {into});
    while (c.next())
        concepts.push_back({c.value(0), {}});
    for (const Twice& d : templates) {
        m_db.execute("DELETE FROM Modelos WHERE Codigo = ? AND Nz(DH, 0) = ? AND Cuenta = ?",
                     {d.key, d.side, into});
        m_db.execute("INSERT INTO Modelos (Codigo, Cuenta, DH) VALUES (?, ?, ?)",
                     {d.key, into, d.side});
    }
    for (const Twice& d : concepts) {
        m_db.execute("DELETE FROM EstadoResultados_Items WHERE CodConcepto = ? AND Subcuenta = ?",
                     {d.key, into});
        m_db.execute("INSERT INTO EstadoResultados_Items (CodConcepto, Subcuenta) VALUES (?, ?)",
                     {d.key, into});
    }
}

} // namespace zorv
