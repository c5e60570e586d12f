// The entry store's operations: the writer's statements under the retry rule, each write
// in one transaction; loading and the balance check.
#include "core/journal/entry_store.h"

#include "core/common/formats.h"
#include "core/common/safe_text.h"
#include "core/journal/chart_lookup.h"
#include "core/journal/transaction_scope.h"
#include "jet/recordset.h"

namespace zorv {

namespace {

QString textOf(const jet::Value& v) {
    return v.isNull() ? QString() : QString::fromStdString(v.toText());
}

jet::Currency moneyOf(const jet::Value& v) {
    return v.isNull() ? jet::Currency{} : v.toCurrency();
}

SaveResult cancelled() {
    return {SaveResult::Status::Cancelled, 0, 0, {}, Icon::None};
}

std::vector<StoredLine> readLines(jet::Database& db, qint64 number) {
    std::vector<StoredLine> lines;
    jet::Cursor c = db.query("SELECT ID, Cuenta, CuenDesc, Debe, Haber FROM Asientos_Items "
                             "WHERE Asiento = ? ORDER BY ID",
                             {jet::Value::integer(number)});
    while (c.next())
        lines.push_back({c.value(0).isNull() ? 0 : c.value(0).toInt(), textOf(c.value(1)),
                         textOf(c.value(2)), moneyOf(c.value(3)), moneyOf(c.value(4))});
    return lines;
}

std::optional<StoredEntry> readEntry(jet::Database& db, qint64 number) {
    jet::Cursor c = db.query("SELECT Fecha, TComp, Detalle, Agrupado, IdAgrupado FROM Asientos "
                             "WHERE Asiento = ?",
                             {jet::Value::integer(number)});
    if (!c.next()) return std::nullopt;
    StoredEntry entry;
    entry.number = number;
    if (!c.value(0).isNull()) entry.date = c.value(0).toDate();
    entry.type = textOf(c.value(1));
    entry.description = textOf(c.value(2));
    const QString mark = safeText(c.value(3)).trimmed();
    entry.groupMark = mark.isEmpty() ? QStringLiteral("N") : mark;
    entry.groupedInto = c.value(4).isNull() ? 0 : c.value(4).toInt();
    entry.lines = readLines(db, number);
    return entry;
}

WorkLine workLineOf(const StoredLine& line, const ChartLookup& chart) {
    return {line.account,
            {},
            chart.accountName(line.account),
            line.description.left(50),
            cellText(line.debit),
            cellText(line.credit)};
}

// The line a number without lines starts with: nothing typed, amounts 0.
WorkLine blankLine() {
    return {{}, {}, {}, {}, QStringLiteral("0"), QStringLiteral("0")};
}

} // namespace

EntryStore::EntryStore(jet::Database& exercise, Interaction& ui, EntryWriter::Today today)
    : m_db(exercise)
    , m_ui(ui)
    , m_rule(ui)
    , m_writer(exercise, std::move(today)) {}

qint64 EntryStore::nextNumber() {
    return m_rule.run([&] { return m_writer.nextNumber(); });
}

SaveResult EntryStore::saveEntry(SaveMode mode, const EntryHeader& header,
                                 const std::vector<WorkLine>& lines) {
    const std::vector<PostedLine> posted = postedLines(lines);
    const WorkTotals totals = totalsOf(lines, true);
    if (totals.debit.units == 0 && totals.credit.units == 0)
        return {SaveResult::Status::NothingToSave, 0, 0, {}, Icon::None};
    try {
        return m_rule.run([&] {
            TransactionScope transaction(m_db);
            SaveResult result = m_writer.write(mode, header, posted);
            if (result.saved()) transaction.commit();
            return result;
        });
    } catch (const RetryCancelled&) {
        return cancelled();
    }
}

SaveResult EntryStore::saveWorkLines(SaveMode mode, const EntryHeader& header,
                                     const WorkLines& lines) {
    std::vector<WorkLine> read;
    try {
        read = m_rule.run([&] { return lines.read(); });
    } catch (const RetryCancelled&) {
        return cancelled();
    }
    return saveEntry(mode, header, read);
}

bool EntryStore::deleteEntry(qint64 number) {
    try {
        m_rule.run([&] {
            TransactionScope transaction(m_db);
            m_writer.remove(number);
            transaction.commit();
        });
        return true;
    } catch (const RetryCancelled&) {
        return false;
    }
}

bool EntryStore::refreshCounter() {
    try {
        m_rule.run([&] {
            TransactionScope transaction(m_db);
            m_writer.refreshCounter();
            transaction.commit();
        });
        return true;
    } catch (const RetryCancelled&) {
        return false;
    }
}

bool EntryStore::confirmEntry(qint64 number) {
    try {
        jet::Params params;
        params.set("pAsientoD", jet::Value::integer(number));
        params.set("pAsientoH", jet::Value::integer(number));
        jet::Recordset totals = jet::Recordset::open(m_db, "qryTotalDebeHaberByAsiento",
                                                     jet::RecordsetType::Snapshot, params);
        if (totals.eof()) return false;
        const jet::Value difference = totals.field("diferencia");
        return !difference.isNull() && difference.toCurrency().units == 0;
    } catch (const jet::Error& e) {
        m_ui.message(QString::fromStdString(e.description()), Icon::Error);
        return false;
    }
}

std::optional<StoredEntry> EntryStore::loadEntry(qint64 number) {
    return m_rule.run([&] { return readEntry(m_db, number); });
}

LoadedEntry EntryStore::loadIntoWorkLines(qint64 number, WorkLines& lines) {
    LoadedEntry loaded;
    loaded.entry = loadEntry(number);
    const bool hasLines = loaded.entry && !loaded.entry->lines.empty();
    loaded.mode = hasLines ? SaveMode::Modify : SaveMode::Add;
    std::vector<WorkLine> work;
    const ChartLookup chart(m_db);
    m_rule.run([&] {
        work.clear();
        if (!hasLines) work.push_back(blankLine());
        for (const StoredLine& line : hasLines ? loaded.entry->lines : std::vector<StoredLine>{})
            work.push_back(workLineOf(line, chart));
        lines.replace(work);
    });
    return loaded;
}

} // namespace zorv
