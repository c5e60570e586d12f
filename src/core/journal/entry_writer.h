// The statements of the entry store, without retries and without a transaction of their
// own: the caller holds the transaction and decides what a failure means. The store and the
// editor's save sequence compose them; each writes an entry whole inside that transaction.
#pragma once

#include "core/common/interaction.h"
#include "core/common/save_mode.h"
#include "core/journal/entry_rules.h"
#include "core/journal/work_lines.h"
#include "jet/database.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace zorv {

// The number proposed when there are no entries: 1 stays free for the opening entry.
inline constexpr qint64 kFirstProposedNumber = 2;

struct EntryHeader {
    qint64 number = 0; // 0: the next free number (the highest ordinary one plus 1)
    jet::DateTime date;
    QString description;                     // cut to 100 characters
    QString type;                            // blank keeps the stored type
    QString groupMark = QStringLiteral("N"); // Agrupado of a new entry: "S" or "N"
    // The version of the entry when it was loaded for editing: the save is refused when
    // the stored entry is no longer that one. Nothing for an entry not loaded from the book.
    std::optional<QString> loadedVersion;
};

struct SaveResult {
    enum class Status {
        Saved,            // `number` holds the entry's number
        NothingToSave,    // both totals are 0: nothing was written
        DuplicateNumber,  // the number exists; `proposedNumber` is the one to try next
        MissingEntry,     // Modify of an entry that does not exist (or the closing entry)
        Cancelled,        // the user cancelled at the retry question
        Refused,          // the entry breaks a rule of the book: `message`, `line`
        ChangedMeanwhile, // someone saved the entry since it was loaded (`loadedVersion`)
        DeletedMeanwhile, // someone deleted the entry since it was loaded
    };
    Status status = Status::Cancelled;
    qint64 number = 0;
    qint64 proposedNumber = 0;
    QString message; // every status but Saved, NothingToSave, Cancelled: what the user is told
    Icon icon = Icon::None;
    int line = -1; // Refused: the index of the offending work line, -1 for the whole entry

    bool saved() const { return status == Status::Saved; }
    // The classic result: the saved number, 0 for every other outcome.
    qint64 savedNumber() const { return saved() ? number : 0; }
};

// "El número de asiento N ya existe. Nuevo número asignado: 0000000M. Intente grabar
// nuevamente".
QString duplicateNumberMessage(qint64 number, qint64 proposed);
// The number field's text: seven digits, or "99999999" when the number needs more.
QString proposedNumberText(qint64 number);

// Clears every link (IdAgrupado) to a grouping entry that no longer exists: the entries it
// grouped are free again. Run by a deletion and by the repair. Throws jet::Error.
void releaseDanglingGroupings(jet::Database& exercise);

class EntryWriter {
public:
    using Today = std::function<jet::DateTime()>;
    // `today` gives the date written to Carga and Modificado; empty means the system date.
    explicit EntryWriter(jet::Database& exercise, Today today = {});

    // The editor's proposal: the highest ordinary number + 1, or 2 without ordinary
    // entries; 0 when the ordinary range is full (a save then says so).
    qint64 nextNumber();
    // Checks the rules of the book (entry_rules.h) and the loaded version, then writes the
    // entry (header, lines, the counter) and returns the outcome. Runs inside the caller's
    // transaction, so what it checked cannot change before it writes. On any outcome but
    // Saved the caller must roll back: a Modify may already have changed rows. Only the
    // generators of the reserved entries pass their own `kind`.
    SaveResult write(SaveMode mode, const EntryHeader& header, const std::vector<PostedLine>& lines,
                     NumberOwner kind = NumberOwner::Ordinary);
    // Deletes the entry with its lines, releases the entries it grouped, and clears every
    // link to a grouping entry that no longer exists.
    void remove(qint64 number);
    // Numeros.Asiento = the highest number, or 2 without entries.
    void refreshCounter();

private:
    qint64 nextFreeNumber(NumberOwner kind);
    std::optional<SaveResult> ruleBroken(const EntryHeader& header,
                                         const std::vector<PostedLine>& lines, NumberOwner kind);
    bool updateHeader(const EntryHeader& header, const jet::Value& today);
    void insertHeader(const EntryHeader& header, const jet::Value& today);
    void insertLines(qint64 number, const jet::Value& date, const std::vector<PostedLine>& lines);
    void writeCounter(qint64 number);
    jet::Value todayValue() const;

    jet::Database& m_db;
    Today m_today;
};

} // namespace zorv
