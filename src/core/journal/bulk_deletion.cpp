// Bulk deletion: one filter for counting and deleting, every number and date bound.
#include "core/journal/bulk_deletion.h"

#include "core/common/progress_stop.h"
#include "core/journal/entry_writer.h"
#include "core/journal/transaction_scope.h"

namespace zorv {

namespace {

// The condition on Asientos that selects the range, and its values.
struct RangeFilter {
    std::string where;
    jet::Params params;
};

RangeFilter filterOf(const BulkDeletionRange& range) {
    RangeFilter f{"Fecha >= ? AND Fecha <= ?",
                  {jet::Value::date(range.from), jet::Value::date(range.to)}};
    if (range.firstNumber && range.lastNumber) {
        f.where += " AND Asiento >= ? AND Asiento <= ?";
        f.params.add(jet::Value::integer(*range.firstNumber));
        f.params.add(jet::Value::integer(*range.lastNumber));
    }
    return f;
}

} // namespace

QString BulkDeletionResult::message() const {
    if (status == Status::Cancelled)
        return QStringLiteral("Proceso interrumpido. No se eliminó ningún asiento.");
    return QStringLiteral("Se eliminaron ") + QString::number(deleted) +
           QStringLiteral(" Asientos");
}

BulkDeletion::BulkDeletion(jet::Database& exercise, Interaction& ui)
    : m_db(exercise)
    , m_ui(ui)
    , m_rule(ui)
    , m_progress(&ui.progress()) {}

qint64 BulkDeletion::count(const BulkDeletionRange& range) {
    const RangeFilter f = filterOf(range);
    return m_rule.run([&] {
        jet::Cursor c = m_db.query("SELECT Count(*) FROM Asientos WHERE " + f.where, f.params);
        return c.next() ? qint64(c.value(0).toInt()) : qint64(0);
    });
}

BulkDeletionResult BulkDeletion::run(const BulkDeletionRange& range) {
    using Status = BulkDeletionResult::Status;
    try {
        const qint64 found = count(range);
        if (found == 0) return {Status::Done, 0};
        const QString question = QStringLiteral("Se eliminarán ") + QString::number(found) +
                                 QStringLiteral(" asientos. ¿ Confirma ?");
        if (m_ui.ask(question, Buttons::YesNo, Icon::Question, QStringLiteral("Confirmacion")) !=
            Answer::Yes)
            return {Status::Declined, 0};
        const RangeFilter f = filterOf(range);
        // Each statement is one step; a stop seen after any of them rolls all back.
        m_progress->start(3);
        const qint64 deleted = m_rule.run([&] {
            TransactionScope transaction(m_db);
            // The lines first: the relation would take them, but a file whose relation was
            // lost must not keep lines without a header.
            m_db.execute("DELETE FROM Asientos_Items WHERE Asiento IN (SELECT Asiento FROM "
                         "Asientos WHERE " +
                             f.where + ")",
                         f.params);
            stepOrStop(*m_progress, 1);
            const qint64 n = m_db.execute("DELETE FROM Asientos WHERE " + f.where, f.params);
            stepOrStop(*m_progress, 2);
            releaseDanglingGroupings(m_db);
            stepOrStop(*m_progress, 3);
            transaction.commit();
            return n;
        });
        m_progress->finish();
        return {Status::Done, deleted};
    } catch (const RetryCancelled&) {
        m_progress->finish();
        return {Status::Cancelled, 0};
    } catch (const ProgressStopped&) {
        m_progress->finish();
        return {Status::Cancelled, 0};
    }
}

} // namespace zorv
