// Builders of charts and entries for the accounts tests.
#include "accounts_fixtures.h"

namespace zorv::test {

namespace {

// An unset optional becomes Null and a set one becomes text, so an EntryBuilder without type()
// writes a Null TComp while type("") writes an empty one; the design tests use both.
jet::Value textOrNull(const std::optional<std::string>& s) {
    return s ? jet::Value::text(*s) : jet::Value::null();
}

} // namespace

// Grouping accounts get 1 in IMPUTABLE, postable accounts 0 and unflagged ones Null.
ChartBuilder& ChartBuilder::grouping(std::string code, std::string name, std::string parent) {
    m_rows.push_back({std::move(code), std::move(name), std::move(parent), 1});
    return *this;
}

ChartBuilder& ChartBuilder::postable(std::string code, std::string name, std::string parent) {
    m_rows.push_back({std::move(code), std::move(name), std::move(parent), 0});
    return *this;
}

ChartBuilder& ChartBuilder::unflagged(std::string code, std::string name, std::string parent) {
    m_rows.push_back({std::move(code), std::move(name), std::move(parent), std::nullopt});
    return *this;
}

// Tipo and TipoAjuste are fixed. The parent goes into Sumariza as text, so an account with no
// parent gets an empty Sumariza rather than Null.
void ChartBuilder::insertInto(jet::Database& db) const {
    for (const Row& r : m_rows)
        db.execute("INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE, Sumariza, Tipo, "
                   "TipoAjuste) VALUES (?, ?, ?, ?, 0, '0')",
                   {jet::Value::text(r.code), jet::Value::text(r.name),
                    r.flag ? jet::Value::integer(*r.flag, jet::Type::Integer) : jet::Value::null(),
                    jet::Value::text(r.parent)});
}

EntryBuilder& EntryBuilder::number(int number) {
    m_number = number;
    return *this;
}

EntryBuilder& EntryBuilder::detail(std::string detail) {
    m_detail = std::move(detail);
    return *this;
}

EntryBuilder& EntryBuilder::type(std::string code) {
    m_type = std::move(code);
    return *this;
}

EntryBuilder& EntryBuilder::debit(std::string account, int amount) {
    m_lines.push_back({std::move(account), amount, 0});
    return *this;
}

EntryBuilder& EntryBuilder::credit(std::string account, int amount) {
    m_lines.push_back({std::move(account), 0, amount});
    return *this;
}

// The header and every line share the entry number and one fixed date. Amounts are written as
// given, with no check that debits match credits, so a test can build whatever the code under test
// must cope with.
void EntryBuilder::insertInto(jet::Database& db) const {
    db.execute(
        "INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle) VALUES (?, #3/15/2024#, ?, ?)",
        {jet::Value::integer(m_number), textOrNull(m_type), jet::Value::text(m_detail)});
    for (const Line& l : m_lines)
        db.execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, Debe, Haber) "
                   "VALUES (?, #3/15/2024#, ?, ?, ?)",
                   {jet::Value::integer(m_number), jet::Value::text(l.account),
                    jet::Value::integer(l.debit), jet::Value::integer(l.credit)});
}

} // namespace zorv::test
