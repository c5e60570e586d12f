// The statements of the entry store, without retries and without a transaction of their
// own: the caller holds the transaction and decides what a failure means. The store and the
// editor's save sequence compose them; each writes an entry whole inside that transaction.
#pragma once

#include "core/common/interaction.h"
#include "core/common/save_mode.h"
#include "core/journal/work_lines.h"
#include "jet/database.h"

#include <QString>

#include <functional>
#include <vector>

namespace zorv {

// Entry numbers the system keeps for itself.
inline constexpr qint64 kClosingEntry = 9999999;   // the closing entry
inline constexpr qint64 kInflationEntry = 9999998; // the inflation-result entry "R.E.I."
// The number proposed when there are no entries: 1 stays free for the opening entry.
inline constexpr qint64 kFirstProposedNumber = 2;

struct EntryHeader {
    qint64 number = 0; // 0: the next free number (the highest apart from 9999999, plus 1)
    jet::DateTime date;
    QString description;                     // cut to 100 characters
    QString type;                            // blank keeps the stored type
    QString groupMark = QStringLiteral("N"); // Agrupado of a new entry: "S" or "N"
};

struct SaveResult {
    enum class Status {
        Saved,           // `number` holds the entry's number
        NothingToSave,   // both totals are 0: nothing was written
        DuplicateNumber, // the number exists; `proposedNumber` is the one to try next
        MissingEntry,    // Modify of an entry that does not exist (or the closing entry)
        Cancelled,       // the user cancelled at the retry question
    };
    Status status = Status::Cancelled;
    qint64 number = 0;
    qint64 proposedNumber = 0;
    QString message; // DuplicateNumber and MissingEntry: what the user is told
    Icon icon = Icon::None;

    bool saved() const { return status == Status::Saved; }
    // The classic result: the saved number, 0 for every other outcome.
    qint64 savedNumber() const { return saved() ? number : 0; }
};

// One line as it is stored: the account trimmed, the amounts read from their text.
struct PostedLine {
    QString account;
    QString description;
    jet::Currency debit;
    jet::Currency credit;
};

// The lines a save writes: those with an account, in order; missing or non-numeric
// amounts count 0.
std::vector<PostedLine> postedLines(const std::vector<WorkLine>& lines);

// "El número de asiento N ya existe. Nuevo número asignado: 0000000M. Intente grabar
// nuevamente".
QString duplicateNumberMessage(qint64 number, qint64 proposed);
// The number field's text: seven digits, or "99999999" when the number needs more.
QString proposedNumberText(qint64 number);

class EntryWriter {
public:
    using Today = std::function<jet::DateTime()>;
    // `today` gives the date written to Carga and Modificado; empty means the system date.
    explicit EntryWriter(jet::Database& exercise, Today today = {});

    // The highest number + 1, or 2 without entries (the editor's proposal).
    qint64 nextNumber();
    // Writes the entry (header, lines, the counter) and returns the outcome. On any outcome
    // but Saved the caller must roll back: a Modify may already have changed rows.
    SaveResult write(SaveMode mode, const EntryHeader& header,
                     const std::vector<PostedLine>& lines);
    // Deletes the entry with its lines, releases the entries it grouped, and clears every
    // link to a grouping entry that no longer exists.
    void remove(qint64 number);
    // Numeros.Asiento = the highest number, or 2 without entries.
    void refreshCounter();

private:
    qint64 lastNumberBelowClosing();
    bool updateHeader(const EntryHeader& header, const jet::Value& today);
    void insertHeader(const EntryHeader& header, const jet::Value& today);
    void insertLines(qint64 number, const jet::Value& date, const std::vector<PostedLine>& lines);
    void writeCounter(qint64 number);
    jet::Value todayValue() const;

    jet::Database& m_db;
    Today m_today;
};

} // namespace zorv
