// The entry store's operations: the writer's statements under the retry rule, each write
// in one transaction; loading and the balance check.
#include "core/journal/entry_store.h"

#include "core/common/formats.h"
#include "core/journal/chart_lookup.h"
#include "core/journal/transaction_scope.h"
#include "jet/recordset.h"

namespace zorv {

namespace {

SaveResult cancelled() {
    return {SaveResult::Status::Cancelled, 0, 0, {}, Icon::None};
}

// The name comes from the chart, or "" when the account is unknown. The description is cut to 50
// characters, as loadIntoWorkLines promises.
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
    return save(NumberOwner::Ordinary, mode, header, lines);
}

SaveResult EntryStore::saveReservedEntry(NumberOwner kind, SaveMode mode, const EntryHeader& header,
                                         const std::vector<WorkLine>& lines) {
    return save(kind, mode, header, lines);
}

SaveResult EntryStore::save(NumberOwner kind, SaveMode mode, const EntryHeader& header,
                            const std::vector<WorkLine>& lines) {
    // Reading the cells and the all-zero test run before any database access and outside the retry
    // rule. A refusal then carries the work-line index and never asks the user to retry.
    const PostedLines posted = postLines(lines);
    if (posted.fault) {
        SaveResult refused{SaveResult::Status::Refused, 0, 0,
                           faultMessage(header.number, *posted.fault), Icon::Warning};
        refused.line = posted.fault->line;
        return refused;
    }
    if (allZero(posted.lines)) return {SaveResult::Status::NothingToSave, 0, 0, {}, Icon::None};
    try {
        return m_rule.run([&] {
            // Each attempt opens its own transaction. A result that is not saved (refused,
            // duplicate, changed meanwhile) is returned without commit.
            TransactionScope transaction(m_db);
            SaveResult result = m_writer.write(mode, header, posted.lines, kind);
            if (result.saved()) transaction.commit();
            return result;
        });
    } catch (const RetryCancelled&) {
        // A cancel at the retry question becomes a Cancelled result instead of an exception.
        return cancelled();
    }
}

SaveResult EntryStore::saveWorkLines(SaveMode mode, const EntryHeader& header,
                                     const WorkLines& lines) {
    std::vector<WorkLine> read;
    try {
        // Reading AsieTmp is a separate retried step. A cancel here returns Cancelled before the
        // save's own retried step starts.
        read = m_rule.run([&] { return lines.read(); });
    } catch (const RetryCancelled&) {
        return cancelled();
    }
    return saveEntry(mode, header, read);
}

bool EntryStore::deleteEntry(qint64 number) {
    try {
        m_rule.run([&] {
            // The delete and the repair of the grouping links that the writer does share this one
            // transaction.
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
        // This check does not use the retry rule. An engine error is shown once with an error icon
        // and gives false.
        jet::Params params;
        params.set("pAsientoD", jet::Value::integer(number));
        // The same number as both bounds limits the stored query to this one entry.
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
    return m_rule.run([&] { return readStoredEntry(m_db, number); });
}

LoadedEntry EntryStore::loadIntoWorkLines(qint64 number, WorkLines& lines) {
    LoadedEntry loaded;
    loaded.entry = loadEntry(number);
    if (loaded.entry) loaded.version = loaded.entry->version;
    const bool hasLines = loaded.entry && !loaded.entry->lines.empty();
    loaded.mode = hasLines ? SaveMode::Modify : SaveMode::Add;
    std::vector<WorkLine> work;
    // This lookup has no retry rule of its own, so its engine errors fall into the surrounding
    // m_rule.run and retry with the rest of the step.
    const ChartLookup chart(m_db);
    m_rule.run([&] {
        // The list is cleared at the start of each attempt, so a retry does not add the lines
        // twice.
        work.clear();
        if (!hasLines) work.push_back(blankLine());
        // With no lines, the loop runs over an empty vector and leaves only the blank line.
        for (const StoredLine& line : hasLines ? loaded.entry->lines : std::vector<StoredLine>{})
            work.push_back(workLineOf(line, chart));
        lines.replace(work);
    });
    return loaded;
}

} // namespace zorv
