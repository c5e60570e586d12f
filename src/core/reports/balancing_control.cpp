// The balancing control's work tables. Entry headers and the sums of their lines are read
// by two queries in entry order and walked side by side; the typed numbers are bound, and
// the chosen order is applied to the verdict rows before they are written to Informe.
#include "core/reports/balancing_control.h"

#include "core/common/formats.h"
#include "core/reports/book_entries.h"
#include "jet/database.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <tuple>
#include <vector>

namespace zorv {
namespace {

// Both tables share these columns. Detalle, TComp, LComp, BComp and NComp match the lengths to
// which headerRow cuts the texts.
const char* const kColumns = " (Fecha TEXT(10), Asiento TEXT(8), TComp TEXT(2), LComp TEXT(1), "
                             "BComp TEXT(4), NComp TEXT(8), Detalle TEXT(30), Balancea TEXT(50))";

struct ControlRow {
    qint64 number = 0;
    std::optional<qint32> day;      // the entry's date; none when it has none
    // The numbers are taken from the full texts before those texts are cut to 4 and 8 characters.
    qint64 branch = 0, voucher = 0; // BComp and NComp as numbers, before the cut to size
    QString fecha, asiento, tComp, lComp, bComp, nComp, detalle, balancea;
};

// The selection of both queries: every entry, or the (possibly open) range.
struct Range {
    // An empty `where` selects every entry and binds no parameters.
    std::string where;
    jet::Params params;
    bool nullsAsZero = false;
};

Range rangeOf(const BalancingControlRequest& r) {
    Range range;
    if (!r.fromEntry && !r.toEntry) return range;
    range.where = " WHERE Asiento >= ? AND Asiento <= ?";
    // A blank bound becomes the qint32 limit, which leaves that side open. For example, 10 to
    // blank gives Asiento >= 10 AND Asiento <= 2147483647.
    range.params.add(jet::Value::integer(r.fromEntry.value_or(std::numeric_limits<qint32>::min())));
    range.params.add(jet::Value::integer(r.toEntry.value_or(std::numeric_limits<qint32>::max())));
    range.nullsAsZero = true;
    return range;
}

// What Val() reads from a voucher's branch or number: the leading digits, 0 for none.
qint64 leadingNumber(const QString& text) {
    qint64 n = 0;
    // Leading spaces are trimmed and reading stops at the first non-digit. So "0012A" gives 12,
    // and "A12" gives 0.
    for (const QChar c : text.trimmed()) {
        if (!c.isDigit()) break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

// Debits against credits of one entry's lines: 0,00 at two decimals is balanced (4 places
// are kept, so below half a cent either way).
QString verdictOf(const jet::Value& debe, const jet::Value& haber) {
    // A Null sum can only come from the all-entries query; with a range both sides go through IIf.
    if (debe.isNull() || haber.isNull()) return verdict::kNoSum;
    const std::int64_t difference = (debe.toCurrency() - haber.toCurrency()).units;
    // kScale/200 is half a cent in units. With 4 places, a difference of 0,0049 is OK and 0,0050
    // is unbalanced.
    return std::llabs(difference) < jet::Currency::kScale / 200 ? verdict::kOk
                                                                : verdict::kUnbalanced;
}

ControlRow headerRow(const jet::Cursor& c) {
    ControlRow row;
    row.number = c.value(0).toInt();
    row.asiento = QString::number(row.number);
    // With a Null date, Fecha stays empty and `day` stays empty. An empty optional sorts before
    // any date, so such entries come first by date.
    if (!c.value(1).isNull()) {
        row.day = c.value(1).toDate().days;
        row.fecha = formatDate(c.value(1).toDate());
    }
    row.detalle = textOf(c.value(2)).left(30);
    row.tComp = textOf(c.value(3)).left(2);
    row.lComp = textOf(c.value(4)).left(1);
    row.branch = leadingNumber(textOf(c.value(5)));
    row.voucher = leadingNumber(textOf(c.value(6)));
    row.bComp = textOf(c.value(5)).left(4);
    row.nComp = textOf(c.value(6)).left(8);
    return row;
}

int compareText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive);
}

void sortRows(std::vector<ControlRow>& rows, ControlOrder order) {
    // Both queries already return the entries in ascending number order.
    if (order == ControlOrder::Entry) return; // already in number order
    const auto byDate = [](const ControlRow& a, const ControlRow& b) {
        return std::tie(a.day, a.number) < std::tie(b.day, b.number);
    };
    const auto byVoucher = [](const ControlRow& a, const ControlRow& b) {
        if (const int c = compareText(a.tComp, b.tComp)) return c < 0;
        if (const int c = compareText(a.lComp, b.lComp)) return c < 0;
        // Branch and number compare as numbers, so "9" comes before "10". Type and letter compare
        // without case.
        return std::tie(a.branch, a.voucher, a.day) < std::tie(b.branch, b.voucher, b.day);
    };
    // stable_sort keeps number order among ties.
    if (order == ControlOrder::Date)
        std::stable_sort(rows.begin(), rows.end(), byDate);
    else
        std::stable_sort(rows.begin(), rows.end(), byVoucher);
}

void writeRows(jet::Database& scratch, const std::string& table,
               const std::vector<ControlRow>& rows) {
    jet::Prepared insert = scratch.prepare("INSERT INTO " + table +
                                           " (Fecha, Asiento, TComp, LComp, BComp, NComp, "
                                           "Detalle, Balancea) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    using namespace work;
    // Rows are inserted in vector order; the table receives them in exactly that sequence.
    for (const ControlRow& r : rows)
        insert.execute({text(r.fecha), text(r.asiento), text(r.tComp), text(r.lComp), text(r.bComp),
                        text(r.nComp), text(r.detalle), text(r.balancea)});
}

} // namespace

BalancingControl::BalancingControl(jet::Database& exercise, jet::Database& scratch, Interaction& ui)
    : m_exercise(exercise)
    , m_scratch(scratch)
    , m_ui(ui) {}

ReportOutcome BalancingControl::build(const BalancingControlRequest& request, Progress& progress) {
    return buildWorkTable(m_scratch, m_ui, progress,
                          [&](WorkTableBuild& build) { return fill(request, build); });
}

ReportOutcome BalancingControl::fill(const BalancingControlRequest& r, WorkTableBuild& build) {
    // Both tables are recreated first, so an early Nothing or a stop leaves them empty.
    build.recreate("Informe", std::string("Create Table Informe") + kColumns);
    build.recreate("Informe2", std::string("Create Table Informe2") + kColumns);
    const Range range = rangeOf(r);
    // The count uses the same condition as the header query, so progress ends at `total`.
    jet::Cursor count =
        m_exercise.query("SELECT Count(*) FROM Asientos" + range.where, range.params);
    const qint64 total = count.next() ? count.value(0).toInt() : 0;
    if (total == 0) return build.nothing(QStringLiteral("No hay movimientos"));

    jet::Cursor headers = m_exercise.query(
        "SELECT Asiento, Fecha, Detalle, TComp, LComp, BComp, NComp FROM Asientos" + range.where +
            " ORDER BY Asiento",
        range.params);
    const std::string sides =
        range.nullsAsZero ? "Sum(IIf(IsNull(Debe), 0, Debe)), Sum(IIf(IsNull(Haber), 0, Haber))"
                          : "Sum(Debe), Sum(Haber)";
    jet::Cursor sums = m_exercise.query("SELECT Asiento, " + sides + " FROM Asientos_Items" +
                                            range.where + " GROUP BY Asiento ORDER BY Asiento",
                                        range.params);
    build.start(total, QStringLiteral("Control de Balanceo de Asientos"));
    std::vector<ControlRow> rows;
    // `pending` tells whether `sums` stands on a row. The two cursors are walked as one merge over
    // ascending entry numbers.
    bool pending = sums.next();
    for (qint64 done = 1; headers.next(); ++done) {
        if (!build.step(done)) return ReportOutcome::Cancelled;
        ControlRow row = headerRow(headers);
        // Sum rows whose number has no header are skipped. For example, with headers 1, 2, 4 and
        // sums 1, 3, 4: 1 matches, 2 gets kNoLines, 3 is passed over, and 4 matches.
        for (; pending && sums.value(0).toInt() < row.number; pending = sums.next()) {
        }
        const bool hasLines = pending && sums.value(0).toInt() == row.number;
        row.balancea = hasLines ? verdictOf(sums.value(1), sums.value(2)) : verdict::kNoLines;
        // With onlyProblems set, OK rows are dropped before either table is written.
        if (!r.onlyProblems || row.balancea != verdict::kOk) rows.push_back(std::move(row));
    }
    build.write();
    // Informe2 is written before sorting, so it keeps number order.
    writeRows(m_scratch, "Informe2", rows);
    sortRows(rows, r.order);
    writeRows(m_scratch, "Informe", rows);
    return ReportOutcome::Built;
}

bool BalancingControl::entryExists(qint64 number) {
    jet::Cursor c = m_exercise.query("SELECT Asiento FROM Asientos WHERE Asiento = ?",
                                     {jet::Value::integer(number)});
    // Any returned row means the header exists.
    return c.next();
}

ReportHandOff balancingControlHandOff(const QString& exerciseName) {
    return {QStringLiteral("Control de Balanceo de Asientos"),
            TemplateFolder::ProgramDirectory,
            QStringLiteral("ContBala.Rpt"),
            {reportCompanyFormula(exerciseName)}};
}

} // namespace zorv
