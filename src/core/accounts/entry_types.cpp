// Entry types and the design of grouping types' templates. Codes typed by users are bound
// as parameters; the design's fixed statements run as they stand.
#include "core/accounts/entry_types.h"

#include "core/db/lookup_query.h"
#include "core/db/structural_tests.h"
#include "jet/error.h"

using namespace Qt::StringLiterals;

namespace zorv {

namespace {

const QString kHasTemplate = u"Imposible eliminarlo. Tiene un modelo de asiento relacionado; "
                             u"debe eliminar primero el modelo"_s;

// These are the positions typeOf reads: 0 code, 1 name, 2 Agrupa, 3 TipoAgrupa, 4 AsientoAgrupa;
// updateAllDesigns selects the same columns in the same order.
constexpr const char* kColumns = "Codigo, Nombre, Agrupa, TipoAgrupa, AsientoAgrupa";

struct BuiltInType {
    const char* code;
    QString name;
};

// addBuiltInTypes inserts each of these only when its code is absent, so a stored type with the
// same code keeps its own name.
const BuiltInType kBuiltInTypes[] = {
    {"XC", u"ASIENTOS DE COMPRAS"_s},
    {"XV", u"ASIENTOS DE VENTAS"_s},
    {"XB", u"ASIENTOS DE CAJA Y BANCOS"_s},
};

// Untyped entries take a built-in type by the start of their detail; the last statement
// takes all that are still untyped.
const char* const kAssignStatements[] = {
    "update asientos set tcomp = 'XC' where (detalle like 'FC *' or detalle like 'NCC *' or "
    "detalle like 'NDC *') and (tcomp = '' or isnull(tcomp)) ",
    "update asientos set tcomp = 'XV' where (detalle like 'FV *' or detalle like 'NCV *' or "
    "detalle like 'NDV *') and (tcomp = '' or isnull(tcomp)) ",
    "update asientos set tcomp = 'XB' where (tcomp = '' or isnull(tcomp))",
};

jet::Value text(const QString& s) {
    return jet::Value::text(s.toStdString());
}

QString textOf(const jet::Value& v) {
    return v.isNull() ? QString() : QString::fromStdString(v.toText());
}

// TipoAgrupa is stored as text; a blank, non-numeric or out-of-range value, e.g. "" or "7", reads
// as Purchases.
GroupingKind kindOf(const QString& digit) {
    const int n = digit.trimmed().toInt();
    return n >= 1 && n <= 5 ? GroupingKind(n) : GroupingKind::Purchases;
}

EntryType typeOf(const jet::Cursor& row) {
    EntryType t;
    t.code = textOf(row.value(0));
    t.name = textOf(row.value(1));
    // Agrupa "S", in any case and with surrounding spaces, marks a grouping type; "N", null or
    // anything else does not.
    t.grouping = textOf(row.value(2)).trimmed().compare(u"S"_s, Qt::CaseInsensitive) == 0;
    t.kind = kindOf(textOf(row.value(3)));
    t.sourceCode = textOf(row.value(4));
    return t;
}

EntryTypeResult tooLong(EntryTypeField field, const char* column) {
    return EntryTypeResult::refused(
        field, QString::fromStdString(jet::describeError(jet::kErrFieldTooSmall, column)));
}

// How the design reports the engine's error: "Se ha producido el error N. <descripción>".
QString errorText(const jet::Error& e) {
    // Example: an error numbered 12 reads "Se ha producido el error 12. " followed by the engine's
    // description.
    return u"Se ha producido el error "_s + QString::number(e.number()) + u". "_s +
           QString::fromStdString(e.description());
}

// A null sum, as when every amount on that side is null, counts as zero, so that side gets no
// template line.
bool isZero(const jet::Value& sum) {
    return sum.isNull() || sum.toCurrency().units == 0;
}

} // namespace

// The three built-in kinds name a fixed source type, and OfType takes the code the user typed;
// NotChosen and any other kind give an empty source.
QString sourceTypeOf(GroupingKind kind, const QString& typedCode) {
    switch (kind) {
    case GroupingKind::Purchases:
        return u"XC"_s;
    case GroupingKind::Sales:
        return u"XV"_s;
    case GroupingKind::CashAndBanks:
        return u"XB"_s;
    case GroupingKind::OfType:
        return typedCode;
    default:
        return {};
    }
}

EntryTypes::EntryTypes(jet::Database& db, Interaction& ui)
    : m_db(db)
    , m_retry(ui) {}

LookupRows EntryTypes::typeRows() {
    return m_retry.run([&] {
        return loadLookupRows(m_db, "select CODIGO,NOMBRE,AGRUPA from TIPOCOMP order by CODIGO",
                              u"CODIGO"_s);
    });
}

LookupRows EntryTypes::ordinaryTypeRows() {
    return m_retry.run([&] {
        // Null must be named separately: agrupa <> 'S' is not true for a null Agrupa, so types
        // never marked would otherwise be left out.
        return loadLookupRows(m_db,
                              "select CODIGO,NOMBRE from TIPOCOMP where agrupa <> 'S' or "
                              "isnull(agrupa) order by CODIGO",
                              u"CODIGO"_s);
    });
}

QString EntryTypes::finishedMessage() {
    return u"Proceso Finalizado!!"_s;
}

std::optional<EntryType> EntryTypes::find(const QString& code) {
    return m_retry.run([&]() -> std::optional<EntryType> {
        jet::Cursor row = m_db.query(std::string("SELECT ") + kColumns +
                                         " FROM TipoComp WHERE Codigo = ? ORDER BY Codigo",
                                     {text(code)});
        if (!row.next()) return std::nullopt;
        return typeOf(row);
    });
}

std::vector<EntryType> EntryTypes::list() {
    return m_retry.run([&] {
        std::vector<EntryType> types;
        jet::Cursor rows =
            m_db.query(std::string("SELECT ") + kColumns + " FROM TipoComp ORDER BY Codigo");
        while (rows.next())
            types.push_back(typeOf(rows));
        return types;
    });
}

std::optional<EntryTypeResult> EntryTypes::checkSizes(const EntryType& t) {
    if (t.code.size() > kCodeSize) return tooLong(EntryTypeField::Code, "Codigo");
    if (t.name.size() > kNameSize) return tooLong(EntryTypeField::Name, "Nombre");
    // The length checked is that of the source actually stored, not of sourceCode: with a built-in
    // kind, a long typed code is ignored.
    if (sourceTypeOf(t.kind, t.sourceCode).size() > kCodeSize)
        return tooLong(EntryTypeField::SourceCode, "AsientoAgrupa");
    return std::nullopt;
}

EntryTypeResult EntryTypes::save(const EntryType& type, SaveMode mode) {
    if (type.code.trimmed().isEmpty()) return EntryTypeResult::with(MaintenanceStatus::Blank);
    if (auto refused = checkSizes(type)) return *refused;
    // NotChosen stores an empty TipoAgrupa; every other kind stores its number as text, which
    // kindOf reads back.
    const QString kind =
        type.kind == GroupingKind::NotChosen ? QString() : QString::number(int(type.kind));
    // The placeholder order for both statements below is name, Agrupa, TipoAgrupa, AsientoAgrupa,
    // then the code for Codigo or the WHERE.
    const jet::Params values{text(type.name), text(type.grouping ? u"S"_s : u"N"_s), text(kind),
                             text(sourceTypeOf(type.kind, type.sourceCode)), text(type.code)};
    try {
        const bool exists = find(type.code).has_value();
        // One test covers both modes: Add needs the code absent and Modify needs it present. Add
        // of an existing code gives "ya existe"; Modify of a missing one gives "no existe".
        if (exists != (mode == SaveMode::Modify))
            return EntryTypeResult::refused(EntryTypeField::Code,
                                            exists ? u"El tipo de asiento ya existe"_s
                                                   : u"El tipo de asiento no existe"_s);
        // The existence check and the write are separate retried steps, with no transaction around
        // both.
        m_retry.run([&] {
            if (mode == SaveMode::Add)
                m_db.execute("INSERT INTO TipoComp (Nombre, Agrupa, TipoAgrupa, AsientoAgrupa, "
                             "Codigo) VALUES (?, ?, ?, ?, ?)",
                             values);
            else
                m_db.execute("UPDATE TipoComp SET Nombre = ?, Agrupa = ?, TipoAgrupa = ?, "
                             "AsientoAgrupa = ? WHERE Codigo = ?",
                             values);
        });
        return EntryTypeResult::done();
    } catch (const RetryCancelled&) {
        return EntryTypeResult::with(MaintenanceStatus::Cancelled);
    }
}

EntryTypeResult EntryTypes::remove(const QString& code) {
    try {
        // A type named by any line in Modelos cannot be deleted; the delete runs only after this
        // read finds nothing.
        const bool hasTemplate = m_retry.run([&] {
            jet::Cursor line =
                m_db.query("SELECT TOP 1 Codigo FROM Modelos WHERE Codigo = ?", {text(code)});
            return line.next();
        });
        if (hasTemplate) return EntryTypeResult::refused(EntryTypeField::Code, kHasTemplate);
        // A code that is not in TipoComp changes no row, and the result is still done.
        m_retry.run([&] { m_db.execute("DELETE FROM TipoComp WHERE Codigo = ?", {text(code)}); });
        return EntryTypeResult::done();
    } catch (const RetryCancelled&) {
        return EntryTypeResult::with(MaintenanceStatus::Cancelled);
    }
}

// The built-in names are cut to the width of the column: the last one does not fit the
// TEXT(20) of the template, and a database that widened the column keeps it whole.
void EntryTypes::addBuiltInTypes() {
    const int width = definedColumnSize(m_db, "TipoComp", "Nombre");
    for (const BuiltInType& type : kBuiltInTypes) {
        jet::Cursor row = m_db.query("SELECT Codigo FROM TipoComp WHERE Codigo = ?",
                                     {jet::Value::text(type.code)});
        // An existing code keeps its stored name and Agrupa.
        if (row.next()) continue;
        // Inserted with Agrupa 'N', so a built-in type is never a grouping type itself.
        m_db.execute("INSERT INTO TipoComp (Codigo, Nombre, Agrupa) VALUES (?, ?, 'N')",
                     {jet::Value::text(type.code), text(type.name.left(width))});
    }
}

void EntryTypes::assignBuiltInTypes() {
    // The statements run in array order; if the XB statement ran first, no untyped entry would be
    // left for XC and XV to take.
    for (const char* sql : kAssignStatements)
        m_db.execute(sql);
}

// Sums the journal lines of entries typed `source` per account, then replaces the template `code`
// with one line for each non-zero side. Example: an account with debits 100 and credits 40 gets
// two lines, DH 0 and DH 1; one with debits only gets one line. Returns the number of lines
// written.
int EntryTypes::writeTemplate(const QString& code, const QString& source) {
    struct Sums {
        jet::Value account, debit, credit;
    };
    std::vector<Sums> accounts;
    jet::Cursor rows =
        m_db.query("select distinct ai.cuenta as cuenta, sum(debe) as idebe, sum(haber) as ihaber "
                   "from asientos_items ai, asientos a where ai.asiento=a.asiento and a.tcomp = ? "
                   "group by ai.cuenta",
                   {text(source)});
    // All the sums are read into memory before any row of modelos is deleted or inserted.
    while (rows.next())
        accounts.push_back({rows.value(0), rows.value(1), rows.value(2)});
    // The old template is deleted inside the caller's transaction, so a failure later in the
    // design restores it on rollback.
    m_db.execute("delete from modelos where codigo = ?", {text(code)});
    int lines = 0;
    for (const Sums& s : accounts) {
        for (const auto& [sum, side] : {std::pair{s.debit, 0}, std::pair{s.credit, 1}}) {
            if (isZero(sum)) continue;
            m_db.execute("INSERT INTO modelos (Codigo,Cuenta,DH) VALUES (?, ?, ?)",
                         {text(code), s.account, jet::Value::integer(side, jet::Type::Integer)});
            ++lines;
        }
    }
    return lines;
}

DesignResult EntryTypes::generateDesign(const QString& code, GroupingKind kind,
                                        const QString& typedCode) {
    DesignResult result;
    try {
        // The built-in types, the typing of entries and the template share one transaction: they
        // commit together or roll back together.
        m_db.beginTransaction();
        addBuiltInTypes();
        assignBuiltInTypes();
        result.lines = writeTemplate(code, sourceTypeOf(kind, typedCode));
        m_db.commit();
        result.types = 1;
    } catch (const jet::Error& e) {
        if (m_db.inTransaction()) m_db.rollback();
        // On failure the result carries false, zero lines, zero types and the engine's message,
        // whatever was counted before the error.
        result = {false, 0, 0, errorText(e)};
    }
    return result;
}

DesignResult EntryTypes::updateAllDesigns() {
    DesignResult total;
    std::vector<EntryType> grouping;
    try {
        // The grouping types are read in full before the first design runs, since each design
        // opens and commits its own transaction.
        jet::Cursor rows = m_db.query("SELECT codigo,nombre,agrupa,tipoagrupa,asientoagrupa from "
                                      "Tipocomp where Agrupa = 'S' order by Codigo");
        while (rows.next())
            grouping.push_back(typeOf(rows));
    } catch (const jet::Error& e) {
        return {false, 0, 0, errorText(e)};
    }
    for (const EntryType& type : grouping) {
        const DesignResult one = generateDesign(type.code, type.kind, type.sourceCode);
        // The first failure stops the run: earlier designs stay committed, and the totals returned
        // cover only the designs that succeeded.
        if (!one.ok) return {false, total.lines, total.types, one.error};
        total.lines += one.lines;
        ++total.types;
    }
    return total;
}

} // namespace zorv
