// DETALLES: filled with bound values and read grouped.
#include "core/journal/line_descriptions.h"

#include "core/db/work_table.h"
#include "core/journal/transaction_scope.h"

namespace zorv {

namespace {

// A line description's width (CuenDesc); a longer entry description is offered cut.
constexpr int kWidth = 50;

} // namespace

QStringList LineDescriptions::offer(const QStringList& texts) {
    return m_rule.run([&] { return fill(texts); });
}

QStringList LineDescriptions::fill(const QStringList& texts) {
    dropWorkTable(m_db, "DETALLES");
    m_db.execute("CREATE TABLE DETALLES (DETALLE TEXT(50))");
    {
        TransactionScope transaction(m_db);
        for (const QString& text : texts)
            m_db.execute("INSERT INTO DETALLES (DETALLE) VALUES (?)",
                         {jet::Value::text(text.left(kWidth).toStdString())});
        transaction.commit();
    }
    QStringList offered;
    jet::Cursor cursor = m_db.query("SELECT DETALLE FROM DETALLES WHERE Trim(DETALLE) <> '' "
                                    "GROUP BY DETALLE ORDER BY DETALLE");
    while (cursor.next())
        offered << QString::fromStdString(cursor.value(0).toText());
    return offered;
}

} // namespace zorv
