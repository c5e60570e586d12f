// Chart and entry-type lookups for the journal.
#include "core/journal/chart_lookup.h"

#include "core/common/safe_text.h"
#include "core/db/field_values.h"

namespace zorv {

// A blank or all-space code returns nothing before any read. The lambda is rerun whole on each
// retry when the lookup has a retry rule; otherwise it runs once and any jet::Error reaches the
// caller.
std::optional<AccountInfo> ChartLookup::account(const QString& code) const {
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return read([&]() -> std::optional<AccountInfo> {
        jet::Cursor c =
            m_db.query("SELECT Numero, Nombre, IMPUTABLE FROM PlanCuentas WHERE Numero = ?",
                       {jet::Value::text(trimmed.toStdString())});
        if (!c.next()) return std::nullopt;
        const jet::Value imputable = c.value(2);
        // Postable unless IMPUTABLE is exactly 1: Null, 0 or any other value all count as
        // postable.
        return AccountInfo{textOf(c.value(0)), textOf(c.value(1)),
                           imputable.isNull() || imputable.toInt() != 1};
    });
}

QString ChartLookup::accountName(const QString& code) const {
    // Blank and unknown codes both give "", so callers cannot tell them apart by the name alone.
    const auto found = account(code);
    return found ? found->name : QString();
}

std::optional<EntryTypeInfo> ChartLookup::entryType(const QString& code) const {
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return read([&]() -> std::optional<EntryTypeInfo> {
        jet::Cursor c = m_db.query("SELECT Codigo, Nombre, Agrupa FROM TipoComp WHERE Codigo = ?",
                                   {jet::Value::text(trimmed.toStdString())});
        if (!c.next()) return std::nullopt;
        // A Null Agrupa reads as "N" through the safeText default.
        return EntryTypeInfo{textOf(c.value(0)), textOf(c.value(1)),
                             safeText(c.value(2), QStringLiteral("N"))};
    });
}

} // namespace zorv
