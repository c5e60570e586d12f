// Generation and deletion of grouping entries. Every code, number and date is bound; each
// grouping entry is collected, saved and linked in one transaction, so a failure, a refusal
// or a killed process never leaves entries half linked.
#include "core/journal/grouping_entries.h"

#include "core/common/amount_sums.h"
#include "core/common/formats.h"
#include "core/db/lookup_query.h"
#include "core/journal/entry_text_sizes.h"
#include "core/journal/transaction_scope.h"
#include "core/reports/grouping_filter.h"

#include <set>

namespace zorv {

namespace {

// Codes, accounts and periods reach every statement in this file only as bound values built by
// these helpers.
jet::Value text(const QString& s) {
    return jet::Value::text(s.toStdString());
}

jet::Value number(qint64 n) {
    return jet::Value::integer(n);
}

// A Null sum, as when every amount on the side is Null, counts as zero.
jet::Currency moneyOf(const jet::Value& v) {
    return v.isNull() ? jet::Currency{} : v.toCurrency();
}

// One line of a grouping type's template: DH 0 is the debit side.
struct TemplateLine {
    QString account;
    bool debit = true;
};

// The free entries of the period with a line on the template line's account and side, and
// their totals on it: a debit line of the template takes lines without credit, a credit one
// lines without debit, so a line with amounts on both sides belongs to neither. Grouping
// entries, members of one and the reserved entries are never collected.
std::string collectStatement(bool debitSide) {
    // The placeholders are, in order: the template line's account, the source type, the upper
    // bound kInflationEntry (a.Asiento < ?), and the period's first and last day; the conditions
    // from groupingFilter are appended before the grouping.
    return std::string("SELECT ai.Asiento, Sum(ai.Debe) AS IDebe, Sum(ai.Haber) AS IHaber "
                       "FROM Asientos_Items ai, Asientos a WHERE ai.Asiento = a.Asiento "
                       "AND ai.Cuenta = ? AND ") +
           (debitSide ? "Nz(ai.Haber, 0) = 0" : "Nz(ai.Debe, 0) = 0") +
           " AND a.TComp = ? AND a.Asiento < ? AND a.Fecha >= ? AND a.Fecha <= ? "
           "AND (IsNull(a.IdAgrupado) OR a.IdAgrupado = 0)" +
           groupingFilter(false, "a") + " GROUP BY ai.Asiento";
}

// Carries the grouping type's code and name and the reason, and tells the user the entries stay
// ungrouped.
QString templateRefusal(const QString& code, const QString& name, const QString& why) {
    return QStringLiteral("El modelo del tipo de asiento agrupador ") + code +
           QStringLiteral(" (") + name + QStringLiteral(") no genera un asiento válido: ") + why +
           QStringLiteral(". Los asientos quedan sin agrupar.");
}

bool isGroupingEntry(jet::Database& db, qint64 entry) {
    jet::Cursor mark = db.query("SELECT Agrupado FROM Asientos WHERE Asiento = ?", {number(entry)});
    // True only when the row exists and Agrupado is exactly "S"; a missing entry or a Null mark
    // gives false.
    return mark.next() && !mark.value(0).isNull() && mark.value(0).toText() == "S";
}

} // namespace

struct GroupingEntries::GroupingType {
    QString code;
    QString name;
    QString source; // AsientoAgrupa: the type whose entries it summarises
};

// Splits the exercise into calendar months: 15 Mar to 10 Jun gives 15–31 Mar, all of April, all of
// May and 1–10 Jun, each dated on its last day and described by its month's name.
std::vector<GroupingPeriod> exerciseMonths(const ExercisePeriod& exercise) {
    const auto first = parseDate(exercise.first), last = parseDate(exercise.last);
    std::vector<GroupingPeriod> months;
    // Unparsable dates or a last day before the first give no months.
    if (!first || !last || *last < *first) return months;
    int y = 0, m = 0, d = 0, hh = 0, mi = 0, ss = 0;
    first->toParts(y, m, d, hh, mi, ss);
    for (jet::DateTime start = *jet::DateTime::fromParts(y, m, 1); start <= *last;) {
        const jet::DateTime end = std::min(lastDayOfMonth(start), *last);
        months.push_back({std::max(start, *first), end, end, monthName(m)});
        // After December the month wraps to January of the next year.
        if (++m > 12) m = 1, ++y;
        start = *jet::DateTime::fromParts(y, m, 1);
    }
    return months;
}

QString GroupingEntries::finishedMessage() {
    return QStringLiteral("Proceso Finalizado!!");
}

// The counts are what was committed before the stop.
QString GroupingEntries::stoppedMessage(const GroupingOutcome& outcome, bool deleting) {
    if (deleting)
        return QStringLiteral("Proceso interrumpido. Asientos agrupadores eliminados: ") +
               QString::number(outcome.deleted) +
               QStringLiteral(". Los demás quedan como estaban.");
    return QStringLiteral("Proceso interrumpido. Asientos agrupadores generados: ") +
           QString::number(outcome.generated.size()) +
           QStringLiteral(". Los demás asientos quedan sin agrupar.");
}

// The writer shares the exercise database and the `today` source; progress comes from `ui`.
GroupingEntries::GroupingEntries(jet::Database& exercise, Interaction& ui, EntryWriter::Today today)
    : m_db(exercise)
    , m_ui(ui)
    , m_rule(ui)
    , m_writer(exercise, std::move(today))
    , m_progress(&ui.progress()) {}

LookupRows GroupingEntries::groupingTypeRows() {
    return m_rule.run([&] {
        return loadLookupRows(
            m_db, "select CODIGO,NOMBRE from TIPOCOMP where Agrupa = 'S' order by CODIGO",
            QStringLiteral("CODIGO"));
    });
}

std::optional<QString> GroupingEntries::groupingTypeName(const QString& code) {
    // A blank code answers nullopt without querying.
    if (code.trimmed().isEmpty()) return std::nullopt;
    const std::vector<GroupingType> types = groupingTypes(code);
    return types.empty() ? std::nullopt : std::optional<QString>(types.front().name);
}

// A type named by the caller must be one of the grouping types (string 3198 otherwise).
std::optional<QString> GroupingEntries::typeRefusal(const QString& type) {
    // A blank type means every grouping type and is accepted.
    if (type.trimmed().isEmpty() || !groupingTypes(type).empty()) return std::nullopt;
    return QStringLiteral("Tipo de comprobante inexistente");
}

std::vector<GroupingEntries::GroupingType> GroupingEntries::groupingTypes(const QString& type) {
    return m_rule.run([&] {
        std::string sql = "SELECT Codigo, Nombre, AsientoAgrupa FROM TipoComp WHERE Agrupa = 'S'";
        jet::Params params;
        // With a blank type the query returns every grouping type, ordered by code.
        if (!type.trimmed().isEmpty()) {
            sql += " AND Codigo = ?";
            params.add(text(type.trimmed()));
        }
        jet::Cursor rows = m_db.query(sql + " ORDER BY Codigo", params);
        std::vector<GroupingType> types;
        while (rows.next())
            types.push_back(
                {QString::fromStdString(rows.value(0).toText()),
                 rows.value(1).isNull() ? QString()
                                        : QString::fromStdString(rows.value(1).toText()),
                 rows.value(2).isNull() ? QString()
                                        : QString::fromStdString(rows.value(2).toText())});
        return types;
    });
}

GroupingOutcome GroupingEntries::generate(const GroupingPeriod& period, const QString& type) {
    return generatePeriods({period}, type);
}

GroupingOutcome GroupingEntries::generateMonthly(const QString& type) {
    const ExercisePeriod exercise = m_rule.run([&] { return ExercisePeriod::fromOptions(m_db); });
    const std::vector<GroupingPeriod> months = exerciseMonths(exercise);
    // No months means the configured exercise dates are unusable, and nothing is generated.
    if (months.empty())
        return {GroupingOutcome::Status::Refused,
                {},
                0,
                {QStringLiteral("No se respetan las fechas configuradas para el ejercicio")}};
    return generatePeriods(months, type);
}

GroupingOutcome GroupingEntries::generatePeriods(const std::vector<GroupingPeriod>& periods,
                                                 const QString& type) {
    GroupingOutcome outcome;
    try {
        // Both refusals come before any progress is shown or any entry written.
        if (auto refused = typeRefusal(type))
            return {GroupingOutcome::Status::Refused, {}, 0, {*refused}};
        const ExercisePeriod exercise =
            m_rule.run([&] { return ExercisePeriod::fromOptions(m_db); });
        // Every period's entry date must fall in the exercise; the first outside one refuses the
        // whole run.
        for (const GroupingPeriod& p : periods)
            if (!exercise.contains(p.date))
                return {GroupingOutcome::Status::Refused,
                        {},
                        0,
                        {QStringLiteral("La fecha del asiento a generar (") + formatDate(p.date) +
                         QStringLiteral(") no está dentro del ejercicio")}};
        const std::vector<GroupingType> types = groupingTypes(type);
        Progress& progress = *m_progress;
        // One step per period and type, e.g. 12 months with 3 types gives 36 steps.
        progress.start(qint64(periods.size() * types.size()));
        qint64 done = 0;
        for (const GroupingPeriod& p : periods)
            for (const GroupingType& t : types) {
                // A refused type is recorded in the outcome and the loop goes on with the next
                // one.
                generateType(t, p, outcome);
                // A stop from the progress keeps the entries already committed and marks the
                // outcome Cancelled.
                if (!progress.step(++done)) {
                    progress.finish();
                    outcome.status = GroupingOutcome::Status::Cancelled;
                    return outcome;
                }
            }
        progress.finish();
    } catch (const RetryCancelled&) {
        m_progress->finish();
        outcome.status = GroupingOutcome::Status::Cancelled;
    }
    return outcome;
}

// One grouping entry: read the template, collect, save and link, all in one transaction.
// The transaction is taken before anything is read, so that what was collected cannot
// change (nor be collected by another user) before it is linked.
void GroupingEntries::generateType(const GroupingType& type, const GroupingPeriod& period,
                                   GroupingOutcome& outcome) {
    std::optional<QString> refusal;
    // The lambda can run again on a retry; refusal is reset and the lists rebuilt so only the last
    // run counts.
    const qint64 saved = m_rule.run([&]() -> qint64 {
        refusal.reset();
        TransactionScope transaction(m_db);
        std::vector<TemplateLine> lines;
        jet::Cursor model = m_db.query(
            "SELECT Cuenta, DH FROM Modelos WHERE Codigo = ? ORDER BY DH", {text(type.code)});
        while (model.next())
            lines.push_back({model.value(0).isNull()
                                 ? QString()
                                 : QString::fromStdString(model.value(0).toText()),
                             model.value(1).isNull() || model.value(1).toInt() == 0});
        std::set<qint64> collected;
        std::vector<PostedLine> posted;
        for (const TemplateLine& line : lines) {
            jet::Cursor rows =
                m_db.query(collectStatement(line.debit),
                           {text(line.account), text(type.source), number(kInflationEntry),
                            jet::Value::date(period.from), jet::Value::date(period.to)});
            PostedLine sum{line.account, {}, {}, {}};
            bool inRange = true;
            while (rows.next()) {
                // A set, so an entry found through several template lines is linked once.
                collected.insert(rows.value(0).toInt());
                // Once an addition overflows, inRange stays false; the short-circuit skips the
                // credit sum of that row.
                inRange = addChecked(sum.debit, moneyOf(rows.value(1))) &&
                          addChecked(sum.credit, moneyOf(rows.value(2))) && inRange;
            }
            if (!inRange) {
                refusal =
                    templateRefusal(type.code, type.name,
                                    QStringLiteral("los totales exceden el rango de la moneda"));
                // Returning without commit: nothing is saved and the collected entries stay free.
                return 0;
            }
            // A template line whose totals are both zero is left out of the entry.
            if (sum.debit.units != 0 || sum.credit.units != 0) posted.push_back(sum);
        }
        if (posted.empty()) return 0; // nothing to group: the collected entries stay free
        EntryHeader header;
        header.date = period.date;
        // The type's name, a space and the period's detail, cut to 100 characters.
        header.description =
            (type.name + QLatin1Char(' ') + period.detail).left(kEntryDescriptionSize);
        header.type = type.code;
        // "S" is the mark isGroupingEntry and remove look for.
        header.groupMark = QStringLiteral("S");
        // The writer checks the book's rules inside this same transaction and assigns the next
        // free ordinary number.
        const SaveResult result = m_writer.write(SaveMode::Add, header, posted);
        // A refused save is reported with the writer's message; no commit, so nothing is linked.
        if (!result.saved()) {
            refusal = templateRefusal(type.code, type.name, result.message);
            return 0;
        }
        jet::Prepared link =
            m_db.prepare("UPDATE Asientos SET IdAgrupado = ?, Agrupado = 'N' WHERE Asiento = ?");
        // Each member points to the new entry and has Agrupado set to 'N'.
        for (qint64 member : collected)
            link.execute({number(result.number), number(member)});
        transaction.commit();
        return result.number;
    });
    // 0 means nothing was saved for this type and period.
    if (saved) outcome.generated.push_back(saved);
    if (refusal) outcome.refusals.push_back(*refusal);
}

GroupingOutcome GroupingEntries::remove(const jet::DateTime& from, const jet::DateTime& to,
                                        const QString& type) {
    GroupingOutcome outcome;
    try {
        if (auto refused = typeRefusal(type))
            return {GroupingOutcome::Status::Refused, {}, 0, {*refused}};
        // Asked once, after the type check and before anything is read.
        if (m_ui.ask(QStringLiteral("Confirma la eliminacion?"), Buttons::YesNo) != Answer::Yes)
            return {GroupingOutcome::Status::Declined, {}, 0, {}};
        // The grouping entries of the types that hold members of the period.
        std::vector<qint64> groupings;
        // For each grouping type, the grouping entries that have at least one member dated in the
        // range.
        for (const GroupingType& t : groupingTypes(type)) {
            const std::vector<qint64> ofType = m_rule.run([&] {
                jet::Cursor rows = m_db.query(
                    "SELECT DISTINCT g.Asiento FROM Asientos m, Asientos g "
                    "WHERE g.Asiento = m.IdAgrupado AND g.Agrupado = 'S' AND g.TComp = ? "
                    "AND m.Fecha >= ? AND m.Fecha <= ? AND m.IdAgrupado > 0" +
                        groupingFilter(false, "m") + " ORDER BY g.Asiento",
                    {text(t.code), jet::Value::date(from), jet::Value::date(to)});
                std::vector<qint64> numbers;
                while (rows.next())
                    numbers.push_back(rows.value(0).toInt());
                return numbers;
            });
            groupings.insert(groupings.end(), ofType.begin(), ofType.end());
        }
        // One progress step per grouping entry found.
        m_progress->start(qint64(groupings.size()));
        for (std::size_t i = 0; i < groupings.size(); ++i) {
            // Each deletion has its own transaction, so a cancel midway keeps the deletions
            // already committed.
            m_rule.run([&] {
                TransactionScope transaction(m_db);
                // Still a grouping entry: a member is never deleted, whatever another user
                // did since it was found.
                if (!isGroupingEntry(m_db, groupings[i])) return;
                m_writer.remove(groupings[i]); // frees its members
                transaction.commit();
                // Counted only after the commit.
                ++outcome.deleted;
            });
            if (!m_progress->step(qint64(i + 1))) {
                m_progress->finish();
                outcome.status = GroupingOutcome::Status::Cancelled;
                return outcome;
            }
        }
        m_progress->finish();
        // After every deletion, entries of the range still marked 'X' are set back to 'N'.
        m_rule.run([&] {
            m_db.execute("UPDATE Asientos SET Agrupado = 'N' WHERE Agrupado = 'X' "
                         "AND Fecha >= ? AND Fecha <= ?",
                         {jet::Value::date(from), jet::Value::date(to)});
        });
    } catch (const RetryCancelled&) {
        m_progress->finish();
        outcome.status = GroupingOutcome::Status::Cancelled;
    }
    return outcome;
}

} // namespace zorv
