// The journal entry store: numbering, saving an entry from its work lines, loading one
// back into them, deleting with the repair of grouping links, the balance check and the
// entry counter. The entry editor, the grouping generator and the command line call it.
#pragma once

#include "core/common/interaction.h"
#include "core/common/retry.h"
#include "core/journal/entry_writer.h"
#include "core/journal/stored_entry.h"
#include "core/journal/work_lines.h"
#include "jet/database.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorv {

// What loading a number into the work lines found.
struct LoadedEntry {
    // Modify when the entry has lines; Add when it has none or does not exist (the work
    // lines then hold one blank line).
    SaveMode mode = SaveMode::Add;
    std::optional<StoredEntry> entry; // the header and lines, when the header exists
    // The entry's version token when it exists: EntryHeader::loadedVersion of its save.
    std::optional<QString> version;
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

    // Saves an ordinary entry from work lines. Lines with neither account nor amount are
    // left out; every rule of the book (entry_rules.h) is checked inside the saving
    // transaction and a broken one comes back Refused with its message and line. Writes
    // nothing when every amount is 0 (NothingToSave). The period and the grouping links are
    // the posting rules', the caller's to check first. Shows nothing: a duplicate number, a
    // missing entry or one changed meanwhile comes back with its message.
    SaveResult saveEntry(SaveMode mode, const EntryHeader& header,
                         const std::vector<WorkLine>& lines);
    // The entry point of the generators of the reserved entries (R.E.I., closing): the
    // same save under the kind's own number (header.number 0 or that number).
    SaveResult saveReservedEntry(NumberOwner kind, SaveMode mode, const EntryHeader& header,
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
    SaveResult save(NumberOwner kind, SaveMode mode, const EntryHeader& header,
                    const std::vector<WorkLine>& lines);

    jet::Database& m_db;
    Interaction& m_ui;
    RetryRule m_rule;
    EntryWriter m_writer;
};

} // namespace zorv
