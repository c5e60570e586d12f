// The journal entry store: numbering, saving an entry from its work lines, loading one
// back into them, deleting with the repair of grouping links, the balance check and the
// entry counter. The entry editor, the grouping generator and the command line call it.
#pragma once

#include "core/common/interaction.h"
#include "core/common/retry.h"
#include "core/journal/entry_writer.h"
#include "core/journal/work_lines.h"
#include "jet/database.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorv {

struct StoredLine {
    qint64 id = 0; // the line's ID: lines are read back in this order
    QString account;
    QString description;
    jet::Currency debit;
    jet::Currency credit;
};

struct StoredEntry {
    qint64 number = 0;
    std::optional<jet::DateTime> date;
    QString type;
    QString description;
    QString groupMark = QStringLiteral("N"); // Agrupado, "N" when Null or empty
    qint64 groupedInto = 0;                  // IdAgrupado, 0 when Null
    std::vector<StoredLine> lines;           // in ID order

    bool isGroupingEntry() const { return groupMark == QStringLiteral("S"); }
};

// What loading a number into the work lines found.
struct LoadedEntry {
    // Modify when the entry has lines; Add when it has none or does not exist (the work
    // lines then hold one blank line).
    SaveMode mode = SaveMode::Add;
    std::optional<StoredEntry> entry; // the header and lines, when the header exists
};

// Every operation follows the retry rule through `ui`. Writes run in one transaction
// (BEGIN IMMEDIATE, or a savepoint inside a transaction the caller holds) and leave
// nothing behind when they do not finish.
class EntryStore {
public:
    EntryStore(jet::Database& exercise, Interaction& ui, EntryWriter::Today today = {});

    // The editor's proposal: highest number + 1, or 2 without entries. Throws
    // RetryCancelled when the user cancels at the retry question.
    qint64 nextNumber();

    // Saves an entry from work lines (lines with a blank account are dropped). Writes
    // nothing when both totals are 0 (NothingToSave). Does not check accounts, dates or the
    // balance: those are the posting rules, the caller's to check first. Shows nothing: a
    // duplicate number or a missing entry comes back with its message.
    SaveResult saveEntry(SaveMode mode, const EntryHeader& header,
                         const std::vector<WorkLine>& lines);
    // The same, with the lines read from AsieTmp.
    SaveResult saveWorkLines(SaveMode mode, const EntryHeader& header, const WorkLines& lines);

    // Deletes an entry and its lines and repairs the grouping links. False when the user
    // cancelled at the retry question (then nothing was deleted).
    bool deleteEntry(qint64 number);
    // Numeros.Asiento = the highest number, or 2. False when cancelled.
    bool refreshCounter();

    // ConfirmarAsiento: true when the stored query "qryTotalDebeHaberByAsiento" gives the
    // entry a difference of exactly 0. No lines, or an engine error (shown with an error
    // icon), give false.
    bool confirmEntry(qint64 number);

    // The header and lines of an entry; nothing when the header does not exist. Throws
    // RetryCancelled.
    std::optional<StoredEntry> loadEntry(qint64 number);
    // Loads an entry into the work lines as the editor shows it: the account's name from
    // the chart, the line description cut to 50, amounts with two decimals ("" for 0).
    // Throws RetryCancelled.
    LoadedEntry loadIntoWorkLines(qint64 number, WorkLines& lines);

    jet::Database& database() const { return m_db; }
    RetryRule& retryRule() { return m_rule; }
    EntryWriter& writer() { return m_writer; }

private:
    jet::Database& m_db;
    Interaction& m_ui;
    RetryRule m_rule;
    EntryWriter m_writer;
};

} // namespace zorv
