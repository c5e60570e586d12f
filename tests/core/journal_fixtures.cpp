// The journal tests' exercise, builders and row readers.
#include "journal_fixtures.h"

#include "core/common/formats.h"
#include "db_fixtures.h"

#include <stdexcept>

namespace zorv::test {

namespace {

const char* const kSeed[] = {
    "UPDATE Opciones SET EjerFecha1 = #01/01/2024#, EjerFecha2 = #12/31/2024#",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1', 'Activo', 1)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1101', 'Caja', 0)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('1102', 'Banco', Null)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('2101', 'Proveedores', 0)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('4101', 'Ventas', 0)",
    "INSERT INTO PlanCuentas (Numero, Nombre, IMPUTABLE) VALUES ('5101', 'Compras', 0)",
    "INSERT INTO TipoComp (Codigo, Nombre, Agrupa) VALUES ('FC', 'Factura de compra', 'N')",
    "INSERT INTO TipoComp (Codigo, Nombre, Agrupa) VALUES ('AG', 'Agrupador', 'S')",
};

// Creates the exercise file under the name that openAgain reopens, then runs every seed statement
// in order on that one connection. The caller receives sole ownership of the database.
std::unique_ptr<jet::Database> seeded(const TempDir& dir) {
    auto db = freshExercise(dir, "Empresa2024.mdb");
    for (const char* sql : kSeed)
        db->execute(sql);
    return db;
}

// Fills only the account, the description and one amount column, in the order the WorkLine
// aggregate expects. The side that is not used stays an empty text, as an untouched cell would,
// rather than "0".
WorkLine amountLine(const QString& account, const QString& debit, const QString& credit,
                    const QString& desc) {
    return {account, {}, {}, desc, debit, credit};
}

} // namespace

// The store and the grouping service receive this function itself, not a date, so every "today"
// they ask for is the same fixed day whatever the clock says.
jet::DateTime fixtureToday() {
    return dateOf("20/03/2024");
}

// Parses through the application's own date reader. A text that does not read as a date throws
// std::invalid_argument carrying that text, so a mistyped fixture date stops the test instead of
// becoming an empty date.
jet::DateTime dateOf(const char* ddmmyyyy) {
    const auto date = parseDate(QString::fromLatin1(ddmmyyyy));
    if (!date) throw std::invalid_argument(ddmmyyyy);
    return *date;
}

// Every setter returns *this so that an entry can be built as one chained expression, as cashSale
// does.
JournalEntry& JournalEntry::number(qint64 n) {
    m_number = n;
    return *this;
}

JournalEntry& JournalEntry::on(const QString& date) {
    m_date = date;
    return *this;
}

JournalEntry& JournalEntry::type(const QString& code) {
    m_type = code;
    return *this;
}

JournalEntry& JournalEntry::detail(const QString& text) {
    m_detail = text;
    return *this;
}

// Lines are appended in call order. That order fixes each line's index and so the "renglón" that
// posting refusals report.
JournalEntry& JournalEntry::debit(const QString& account, const QString& amount,
                                  const QString& desc) {
    return line(amountLine(account, amount, {}, desc));
}

JournalEntry& JournalEntry::credit(const QString& account, const QString& amount,
                                   const QString& desc) {
    return line(amountLine(account, {}, amount, desc));
}

// Takes the line by value and moves it into the vector, so callers can pass a temporary
// brace-built WorkLine.
JournalEntry& JournalEntry::line(WorkLine line) {
    m_lines.push_back(std::move(line));
    return *this;
}

// The date and the detail keep their defaults (01/03/2024, "Asiento de prueba") and the type stays
// empty. Number 0 is passed on as given.
JournalEntry cashSale(qint64 number, const QString& amount) {
    return JournalEntry{}
        .number(number)
        .debit(QStringLiteral("1101"), amount)
        .credit(QStringLiteral("4101"), amount);
}

// An unreadable date becomes a default DateTime instead of throwing, so save can still be handed
// such an entry. The group mark is always "N", so saved entries start out free.
EntryHeader JournalEntry::header() const {
    const auto date = parseDate(m_date);
    return {m_number, date ? *date : jet::DateTime{}, m_detail, m_type, QStringLiteral("N")};
}

// Keeps the date as the raw typed text so that posting rules judge it themselves (e.g. "hoy" or
// "31/02/2024"). groupingEntry, groupedInto and groupMark keep their defaults for each test to
// set.
EntryDraft JournalEntry::draft(SaveMode mode) const {
    EntryDraft d;
    d.mode = mode;
    d.number = m_number;
    d.date = m_date;
    d.description = m_detail;
    d.type = m_type;
    return d;
}

// The public dir and ui members are declared before the private ones and so are built first.
// m_store is built last because it takes a reference to *m_exercise. The scratch file is created
// in the same directory.
JournalFixture::JournalFixture()
    : m_exercise(seeded(dir))
    , m_scratch(jet::Database::open(dir.file("Temporal.mdb"),
                                    {.password = fixturePassword(), .create = true}))
    , m_store(*m_exercise, ui, fixtureToday) {}

// The two reserved numbers must go through saveReservedEntry with their owner. Every other number,
// including 0, goes through saveEntry. A failed save throws, so a broken setup cannot pass
// unnoticed. The returned number is the one saved, which matters when 0 lets the store pick it.
qint64 JournalFixture::save(const JournalEntry& entry) {
    const qint64 n = entry.header().number;
    const SaveResult result =
        n == kClosingEntry || n == kInflationEntry
            ? m_store.saveReservedEntry(n == kClosingEntry ? NumberOwner::Closing
                                                           : NumberOwner::Inflation,
                                        SaveMode::Add, entry.header(), entry.lines())
            : m_store.saveEntry(SaveMode::Add, entry.header(), entry.lines());
    if (!result.saved()) throw std::logic_error("the fixture's entry was not saved");
    return result.number;
}

// Opens without create, so it fails if the exercise file was never made.
std::unique_ptr<jet::Database> JournalFixture::openAgain() {
    return jet::Database::open(dir.file("Empresa2024.mdb"), {.password = fixturePassword()});
}

// Writes the link columns directly, bypassing the store and its checks. An empty `members` only
// marks `grouping` as a grouping entry. The grouping entry's own IdAgrupado is left as it was.
void JournalFixture::group(qint64 grouping, const std::vector<qint64>& members) {
    db().execute("UPDATE Asientos SET Agrupado = 'S' WHERE Asiento = ?",
                 {jet::Value::integer(grouping)});
    for (qint64 member : members)
        db().execute("UPDATE Asientos SET IdAgrupado = ? WHERE Asiento = ?",
                     {jet::Value::integer(grouping), jet::Value::integer(member)});
}

// The column count is read once, before the first row. Each value is turned to text, with Null
// written as "NULL". A line row of account 1101 with debit 242 and credit 0 comes out as
// "1101|242|0".
std::vector<std::string> JournalFixture::rows(const std::string& sql) {
    std::vector<std::string> out;
    jet::Cursor c = db().query(sql);
    const int columns = int(c.columns().size());
    while (c.next()) {
        std::string row;
        for (int i = 0; i < columns; ++i) {
            const jet::Value v = c.value(i);
            row += (i ? "|" : "") + (v.isNull() ? std::string("NULL") : v.toText());
        }
        out.push_back(row);
    }
    return out;
}

// Yields -1 both when there is no row and when the first value is Null. This lets the IdAgrupado
// lookups of the tests tell a missing entry from a free one (0).
qint64 JournalFixture::count(const std::string& sql) {
    jet::Cursor c = db().query(sql);
    return c.next() && !c.value(0).isNull() ? c.value(0).toInt() : -1;
}

} // namespace zorv::test
