// The journal book's work table. The entries and their lines are read by two queries in
// the same order (entry number, or date and number), walked side by side, so the book of
// a year takes two passes over the lines instead of two queries per entry.
#include "core/reports/journal_book.h"

#include "core/common/formats.h"
#include "core/reports/book_entries.h"
#include "core/reports/grouping_filter.h"
#include "jet/database.h"

#include <unordered_map>
#include <vector>

namespace zorv {
namespace {

const char* const kCreateInforme =
    "Create Table Informe (Asiento LONG, Fecha TEXT(10), Detalle TEXT(100), Cuenta TEXT(8), "
    "Nombre TEXT(40), CuenDesc TEXT(50), Debe CURRENCY, Haber CURRENCY)";

const char* const kInsertInforme =
    "INSERT INTO Informe (Asiento, Fecha, Detalle, Cuenta, Nombre, CuenDesc, Debe, Haber) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

struct Line {
    QString fecha, cuenta, cuenDesc;
    jet::Currency debe, haber;
};

struct Entry {
    qint64 number = 0;
    QString detalle;
};

// The conditions on the entry headers `a` and their order, for both queries.
struct Selection {
    std::string where;
    std::string order;
    jet::Params params;
};

Selection otherEntries(const JournalBookRequest& r, qint64 opening) {
    Selection s;
    s.where = " WHERE a.Fecha >= ? AND a.Fecha < ? AND a.Asiento >= ? AND a.Asiento <= ?" +
              groupingFilter(r.groupingEntries);
    s.params.add(jet::Value::date(r.from));
    // Dates are compared by day: an entry stamped with a time on the last day is in.
    s.params.add(jet::Value::date(jet::DateTime{r.to.days + 1, 0}));
    s.params.add(jet::Value::integer(r.fromEntry));
    s.params.add(jet::Value::integer(r.toEntry));
    if (r.copiativo) {
        s.where += " AND a.Asiento <> ?";
        s.params.add(jet::Value::integer(opening));
    }
    s.order = r.copiativo ? "a.Fecha, a.Asiento" : "a.Asiento";
    return s;
}

// The opening entry of the copiativo: only its date is asked for.
Selection openingEntry(const JournalBookRequest& r, qint64 opening) {
    Selection s;
    s.where = " WHERE a.Fecha >= ? AND a.Fecha < ? AND a.Asiento = ?";
    s.params.add(jet::Value::date(r.from));
    s.params.add(jet::Value::date(jet::DateTime{r.to.days + 1, 0}));
    s.params.add(jet::Value::integer(opening));
    s.order = "a.Asiento";
    return s;
}

class BookWriter {
public:
    BookWriter(jet::Database& exercise, jet::Database& scratch)
        : m_exercise(exercise)
        , m_insert(scratch.prepare(kInsertInforme)) {
        jet::Cursor c = exercise.query("SELECT Numero, Nombre FROM PlanCuentas");
        while (c.next())
            m_names.emplace(accountKey(c.value(0)), textOf(c.value(1)));
    }

    qint64 count(const Selection& s) {
        jet::Cursor c = m_exercise.query("SELECT Count(*) FROM Asientos AS a" + s.where, s.params);
        return c.next() ? c.value(0).toInt() : 0;
    }

    // Writes the entries of `s` in its order, numbered by `number` (the entry's own number
    // when null), stepping `build` per entry. False when the cancel flag stopped it.
    bool write(const Selection& s, qint64* number, WorkTableBuild& build, qint64& done) {
        jet::Cursor entries = m_exercise.query("SELECT a.Asiento, a.Detalle FROM Asientos AS a" +
                                                   s.where + " ORDER BY " + s.order,
                                               s.params);
        jet::Cursor lines = m_exercise.query(
            "SELECT ai.Asiento, ai.Fecha, ai.Cuenta, ai.CuenDesc, ai.Debe, ai.Haber "
            "FROM Asientos_Items AS ai INNER JOIN Asientos AS a ON ai.Asiento = a.Asiento" +
                s.where + " ORDER BY " + s.order + ", ai.ID",
            s.params);
        bool pending = lines.next();
        std::vector<Line> own;
        while (entries.next()) {
            if (!build.step(++done)) return false;
            const Entry entry{entries.value(0).toInt(), textOf(entries.value(1))};
            own.clear();
            for (; pending && lines.value(0).toInt() == entry.number; pending = lines.next())
                if (!lines.value(2).isNull()) own.push_back(lineOf(lines));
            writeEntry(number ? *number : entry.number, entry, own);
            if (number) ++*number;
        }
        return true;
    }

private:
    static Line lineOf(const jet::Cursor& c) {
        const jet::Value fecha = c.value(1);
        return {fecha.isNull() ? QString() : formatDate(fecha.toDate()), textOf(c.value(2)),
                textOf(c.value(3)), moneyOf(c.value(4)), moneyOf(c.value(5))};
    }

    // Debit side: lines with a debit, or with neither amount; credit side likewise. A line
    // with both amounts is on both sides, each with its own amount.
    void writeEntry(qint64 printed, const Entry& entry, const std::vector<Line>& own) {
        const jet::Currency zero;
        for (const Line& l : own)
            if (l.debe != zero || l.haber == zero) insert(printed, entry, l, l.debe, zero);
        for (const Line& l : own)
            if (l.haber != zero || l.debe == zero) insert(printed, entry, l, zero, l.haber);
    }

    void insert(qint64 printed, const Entry& entry, const Line& l, jet::Currency debe,
                jet::Currency haber) {
        using namespace work;
        const auto name = m_names.find(accountKey(text(l.cuenta)));
        m_insert.execute({integer(printed), text(l.fecha), text(entry.detalle.left(100)),
                          text(l.cuenta), text(name == m_names.end() ? QString() : name->second),
                          text(l.cuenDesc.left(50)), money(debe), money(haber)});
    }

    jet::Database& m_exercise;
    jet::Prepared m_insert;
    std::unordered_map<std::string, QString> m_names;
};

} // namespace

JournalBook::JournalBook(jet::Database& exercise, jet::Database& scratch, Interaction& ui)
    : m_exercise(exercise)
    , m_scratch(scratch)
    , m_ui(ui) {}

ReportOutcome JournalBook::build(const JournalBookRequest& request, Progress& progress) {
    return buildWorkTable(m_scratch, m_ui, progress,
                          [&](WorkTableBuild& build) { return fill(request, build); });
}

ReportOutcome JournalBook::fill(const JournalBookRequest& r, WorkTableBuild& build) {
    const qint64 opening = bookOpeningEntry(m_exercise);
    build.recreate("Informe", kCreateInforme);
    build.write();
    BookWriter writer(m_exercise, m_scratch);
    const Selection others = otherEntries(r, opening);
    const Selection first = openingEntry(r, opening);
    const qint64 total = writer.count(others) + (r.copiativo ? writer.count(first) : 0);
    build.start(total, r.copiativo ? QStringLiteral("Diario Copiativo") : QStringLiteral("Diario"));
    qint64 done = 0;
    qint64 number = r.firstNumber;
    qint64* printed = r.copiativo ? &number : nullptr;
    if (r.copiativo && !writer.write(first, printed, build, done)) return ReportOutcome::Cancelled;
    if (!writer.write(others, printed, build, done)) return ReportOutcome::Cancelled;
    return ReportOutcome::Built;
}

ReportHandOff journalBookHandOff(const QString& exerciseName, bool copiativo, JournalPaper paper,
                                 const QString& fromDate, const QString& toDate,
                                 const QString& cuit, int firstFolio) {
    return {copiativo ? QStringLiteral("Diario Copiativo") : QStringLiteral("Diario"),
            TemplateFolder::DataRoot,
            paper == JournalPaper::A4 ? QStringLiteral("Diario_A4.Rpt")
                                      : QStringLiteral("Diario_Carta.Rpt"),
            {reportCompanyFormula(exerciseName),
             QStringLiteral("Titulo = '") +
                 (copiativo ? QStringLiteral("DIARIO COPIATIVO") : QStringLiteral("DIARIO")) +
                 u'\'',
             QStringLiteral("Periodo = 'Desde ") + fromDate + QStringLiteral(" Hasta ") + toDate +
                 u'\'',
             QStringLiteral("Cuit = '") + cuit + u'\'',
             QStringLiteral("FolioInicial = '") + QString::number(firstFolio) + u'\''}};
}

QString companyCuit(jet::Database& exercise) {
    jet::Cursor c = exercise.query("SELECT CUIT FROM Opciones");
    return c.next() ? textOf(c.value(0)).remove(u'\'') : QString();
}

} // namespace zorv
