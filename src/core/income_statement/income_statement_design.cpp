// The income statement design's reads and writes; each save, deletion and import is one
// transaction, so a concept is never left with half its items.
#include "core/income_statement/income_statement_design.h"
#include "core/db/field_values.h"

#include "core/db/database_file.h"
#include "core/db/lookup_query.h"
#include "core/journal/chart_lookup.h"
#include "core/journal/transaction_scope.h"

namespace zorv {

namespace {

constexpr int kNameSize = 100;
constexpr int kItemSize = 8;

jet::Value text(const QString& s) {
    return jet::Value::text(s.toStdString());
}

ConceptResult result(ConceptResult::Status status, const QString& message = {},
                     Icon icon = Icon::None) {
    return {status, message, icon, 0};
}

ConceptResult refused(const QString& message, Icon icon = Icon::Warning) {
    return result(ConceptResult::Status::Refused, message, icon);
}

ItemCheck itemCheck(const ChartLookup& chart, const std::vector<Concept>& design,
                    const QString& item, int level) {
    const QString code = item.trimmed();
    if (code.isEmpty() || item.size() > kItemSize) return ItemCheck::Invalid;
    if (level <= 1) return chart.account(code) ? ItemCheck::Fits : ItemCheck::NoAccount;
    bool number = false;
    const qint64 below = code.toLongLong(&number);
    if (!number) return ItemCheck::NotANumber;
    for (const Concept& c : design)
        if (c.code == below && c.level < level) return ItemCheck::Fits;
    return ItemCheck::NoConceptBelow;
}

// What is wrong with a concept before it is written, nothing when it can be.
std::optional<QString> conceptFault(jet::Database& db, const Concept& c) {
    if (c.items.isEmpty()) return QStringLiteral("Debe ingresar por lo menos un renglón.");
    if (c.name.size() > kNameSize)
        return QStringLiteral("La descripción del concepto no puede superar los 100 caracteres");
    const ChartLookup chart(db);
    const std::vector<Concept> design = c.level > 1 ? readDesign(db) : std::vector<Concept>();
    for (const QString& item : c.items)
        if (const ItemCheck check = itemCheck(chart, design, item, c.level);
            check != ItemCheck::Fits)
            return itemFaultText(check, item);
    return std::nullopt;
}

// The concepts that count `code` as one of their items ("2 - Bruto"), none for a concept
// nothing above it names.
QStringList conceptsNaming(const std::vector<Concept>& design, qint64 code) {
    int level = 1;
    for (const Concept& c : design)
        if (c.code == code) level = c.level;
    QStringList users;
    for (const Concept& c : design)
        if (c.level > 1 && c.level > level && c.items.contains(QString::number(code)))
            users << QString::number(c.code) + QStringLiteral(" - ") + c.name;
    return users;
}

void writeItems(jet::Database& db, qint64 code, const QStringList& items) {
    db.execute("DELETE FROM EstadoResultados_Items WHERE CodConcepto = ?",
               {jet::Value::integer(code)});
    jet::Prepared insert =
        db.prepare("INSERT INTO EstadoResultados_Items (CodConcepto, Subcuenta) VALUES (?, ?)");
    for (const QString& item : items)
        insert.execute({jet::Value::integer(code), text(item.trimmed())});
}

qint64 highestCode(jet::Database& db) {
    jet::Cursor c = db.query("SELECT Max(CodConcepto) FROM EstadoResultados");
    return c.next() && !c.value(0).isNull() ? c.value(0).toInt() : 0;
}

void writeConcept(jet::Database& db, const Concept& c) {
    const jet::Params values{
        text(c.name), text(QString(c.operation)), jet::Value::integer(c.position),
        jet::Value::integer(c.level < 1 ? 1 : c.level), jet::Value::integer(c.code)};
    if (db.execute("UPDATE EstadoResultados SET NombreConcepto = ?, Operacion = ?, Posicion = ?, "
                   "Nivel = ? WHERE CodConcepto = ?",
                   values) == 0)
        db.execute("INSERT INTO EstadoResultados (NombreConcepto, Operacion, Posicion, Nivel, "
                   "CodConcepto) VALUES (?, ?, ?, ?, ?)",
                   values);
    writeItems(db, c.code, c.items);
}

} // namespace

QString itemFaultText(ItemCheck check, const QString& item) {
    const QString code = item.trimmed();
    switch (check) {
    case ItemCheck::Fits:
        return {};
    case ItemCheck::Invalid:
        return QStringLiteral("Renglón inválido: \"") + item + QStringLiteral("\"");
    case ItemCheck::NoAccount:
        return QStringLiteral("Cuenta Contable inexistente: ") + code;
    case ItemCheck::NotANumber:
        return QStringLiteral("El renglón \"") + code +
               QStringLiteral("\" debe ser el número de un concepto del nivel inferior");
    case ItemCheck::NoConceptBelow:
        return QStringLiteral("Concepto inexistente en un nivel inferior: ") + code;
    }
    return {};
}

std::vector<Concept> readDesign(jet::Database& db) {
    std::vector<Concept> out;
    jet::Cursor c = db.query("SELECT CodConcepto, NombreConcepto, Operacion, Posicion, Nivel "
                             "FROM EstadoResultados ORDER BY Posicion, CodConcepto");
    while (c.next()) {
        Concept k;
        k.code = c.value(0).toInt();
        k.name = textOf(c.value(1));
        k.operation = textOf(c.value(2)).trimmed() == QStringLiteral("-") ? QLatin1Char('-')
                                                                          : QLatin1Char('+');
        k.position = c.value(3).isNull() ? 0 : c.value(3).toInt();
        k.level = c.value(4).isNull() ? 0 : int(c.value(4).toInt());
        out.push_back(k);
    }
    // The items table has no key of its own: rows come back in the order they were written.
    jet::Prepared items =
        db.prepare("SELECT Subcuenta FROM EstadoResultados_Items WHERE CodConcepto = ?");
    for (Concept& k : out) {
        jet::Cursor i = items.query({jet::Value::integer(k.code)});
        while (i.next())
            k.items << textOf(i.value(0)).trimmed();
    }
    return out;
}

IncomeStatementDesign::IncomeStatementDesign(jet::Database& exercise, Interaction& ui)
    : m_db(exercise)
    , m_ui(ui)
    , m_rule(ui) {}

std::vector<Concept> IncomeStatementDesign::concepts() {
    return m_rule.run([&] { return readDesign(m_db); });
}

std::optional<Concept> IncomeStatementDesign::find(qint64 code) {
    for (const Concept& c : concepts())
        if (c.code == code) return c;
    return std::nullopt;
}

qint64 IncomeStatementDesign::nextCode() {
    return m_rule.run([&] { return highestCode(m_db) + 1; });
}

LookupRows IncomeStatementDesign::conceptRows(int belowLevel) {
    return m_rule.run([&] {
        if (belowLevel <= 1)
            return loadLookupRows(m_db,
                                  "SELECT CodConcepto, NombreConcepto FROM EstadoResultados "
                                  "ORDER BY Posicion, CodConcepto",
                                  QStringLiteral("CodConcepto"));
        return loadLookupRows(m_db,
                              "SELECT CodConcepto, NombreConcepto FROM EstadoResultados WHERE "
                              "Nz(Nivel, 0) < ? ORDER BY Posicion, CodConcepto",
                              QStringLiteral("CodConcepto"), {jet::Value::integer(belowLevel)});
    });
}

ItemCheck IncomeStatementDesign::checkItem(const QString& item, int level,
                                           const std::vector<Concept>& design) {
    return m_rule.run([&] { return itemCheck(ChartLookup(m_db), design, item, level); });
}

QString IncomeStatementDesign::itemName(const QString& item, int level,
                                        const std::vector<Concept>& design) {
    if (level > 1) {
        for (const Concept& c : design)
            if (QString::number(c.code) == item.trimmed()) return c.name;
        return {};
    }
    return m_rule.run([&] { return ChartLookup(m_db).accountName(item.trimmed()); });
}

ConceptResult IncomeStatementDesign::save(const Concept& given) {
    try {
        return m_rule.run([&] {
            TransactionScope transaction(m_db);
            if (const auto fault = conceptFault(m_db, given))
                return refused(*fault, Icon::Information);
            Concept c = given;
            if (c.code == 0) c.code = highestCode(m_db) + 1;
            writeConcept(m_db, c);
            transaction.commit();
            ConceptResult saved = result(ConceptResult::Status::Saved);
            saved.code = c.code;
            return saved;
        });
    } catch (const RetryCancelled&) {
        return result(ConceptResult::Status::Cancelled);
    }
}

ConceptResult IncomeStatementDesign::remove(qint64 code) {
    try {
        return m_rule.run([&] {
            TransactionScope transaction(m_db);
            // Deleted, it would count 0 in the concepts above without a word.
            if (const QStringList users = conceptsNaming(readDesign(m_db), code); !users.isEmpty())
                return refused(QStringLiteral("El concepto no puede eliminarse: es renglón de ") +
                                   users.join(QStringLiteral(", ")) +
                                   QStringLiteral(". Quítelo de allí primero."),
                               Icon::Information);
            m_db.execute("DELETE FROM EstadoResultados_Items WHERE CodConcepto = ?",
                         {jet::Value::integer(code)});
            m_db.execute("DELETE FROM EstadoResultados WHERE CodConcepto = ?",
                         {jet::Value::integer(code)});
            transaction.commit();
            ConceptResult done = result(ConceptResult::Status::Saved);
            done.code = code;
            return done;
        });
    } catch (const RetryCancelled&) {
        return result(ConceptResult::Status::Cancelled);
    }
}

ConceptResult IncomeStatementDesign::importFrom(const QString& path, const std::string& password) {
    try {
        const std::unique_ptr<jet::Database> source =
            openDatabaseFileToRead(path.toStdString(), password);
        const std::vector<Concept> design = readDesign(*source);
        TransactionScope transaction(m_db);
        m_db.execute("DELETE FROM EstadoResultados_Items");
        m_db.execute("DELETE FROM EstadoResultados");
        for (const Concept& c : design)
            writeConcept(m_db, c);
        transaction.commit();
    } catch (const jet::Error& e) {
        return refused(QStringLiteral("Importar Estado de Resultados: ") +
                       QString::fromStdString(e.description()));
    }
    return result(ConceptResult::Status::Saved,
                  QStringLiteral("El diseño se importó satisfactoriamente"), Icon::Information);
}

} // namespace zorv
