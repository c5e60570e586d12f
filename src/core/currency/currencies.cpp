// Monedas: one row of five names, read and written whole.
#include "core/currency/currencies.h"

#include "core/db/field_values.h"
#include "core/journal/transaction_scope.h"

namespace zorv {

CurrencyNames readCurrencyNames(jet::Database& exercise) {
    CurrencyNames names;
    jet::Cursor c =
        exercise.query("SELECT TOP 1 Moneda1, Moneda2, Moneda3, Moneda4, Moneda5 FROM Monedas");
    if (c.next())
        for (int i = 0; i < kCurrencyCount; ++i)
            names[std::size_t(i)] = textOf(c.value(i));
    return names;
}

Currencies::Currencies(jet::Database& exercise, Interaction& ui)
    : m_db(exercise)
    , m_rule(ui) {}

CurrencyNames Currencies::names() {
    return m_rule.run([&] { return readCurrencyNames(m_db); });
}

std::optional<Currencies::Refusal> Currencies::save(const CurrencyNames& names) {
    for (int i = 0; i < kCurrencyCount; ++i)
        if (names[std::size_t(i)].size() > kCurrencyNameWidth)
            return Refusal{i, QStringLiteral("El nombre de la moneda admite hasta 13 caracteres")};
    jet::Params values;
    for (const QString& name : names)
        values.add(jet::Value::text(name.toStdString()));
    m_rule.run([&] {
        TransactionScope transaction(m_db);
        if (m_db.execute("UPDATE Monedas SET Moneda1 = ?, Moneda2 = ?, Moneda3 = ?, "
                         "Moneda4 = ?, Moneda5 = ?",
                         values) == 0)
            m_db.execute("INSERT INTO Monedas (Moneda1, Moneda2, Moneda3, Moneda4, Moneda5) "
                         "VALUES (?, ?, ?, ?, ?)",
                         values);
        transaction.commit();
    });
    return std::nullopt;
}

} // namespace zorv
