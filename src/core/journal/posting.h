// The posting rules and the editor's two database actions on an entry: save (F10) and
// delete (F8). Refusals come back with the system's message and the field to put the focus
// on; the question about a grouping entry and the wait window go through Interaction.
#pragma once

#include "core/common/interaction.h"
#include "core/journal/chart_lookup.h"
#include "core/journal/entry_store.h"
#include "core/journal/work_lines.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorv {

// The exercise period, EjerFecha1 to EjerFecha2 as "dd/mm/yyyy" texts, both days included.
struct ExercisePeriod {
    QString first;
    QString last;

    // The options EjerFecha1 and EjerFecha2 of the exercise (empty when missing).
    static ExercisePeriod fromOptions(jet::Database& exercise);
    // False when either end is not a date.
    bool contains(const jet::DateTime& date) const;
};

// The field a refusal sends the focus back to.
enum class EntryField { None, Number, Date, Type, Description, Lines };

struct Refusal {
    QString message;
    Icon icon = Icon::Warning;
    EntryField field = EntryField::None;
    int line = -1; // the offending line: an index into the lines given to post(); -1 for none
};

// An entry as the editor holds it when the user saves or deletes it.
struct EntryDraft {
    SaveMode mode = SaveMode::Add;
    qint64 number = 0; // 0: the next free number
    QString date;      // as shown, "dd/mm/yyyy"
    QString description;
    QString type;
    QString groupMark = QStringLiteral("N"); // Agrupa of the last type validated
    qint64 groupedInto = 0;                  // IdAgrupado of the loaded entry
    bool groupingEntry = false;              // the loaded entry is a grouping entry
    // LoadedEntry::version of the entry as loaded: the save is refused (ChangedMeanwhile,
    // DeletedMeanwhile) when someone saved or deleted it since. Nothing for a new entry.
    std::optional<QString> loadedVersion;
};

struct PostingResult {
    enum class Status {
        Done,     // saved (number) or deleted
        Ignored,  // a grouping entry, or a debit total of 0: nothing done, nothing to say
        Refused,  // a posting rule or a rule of the book failed: `refusal`
        Declined, // the user answered No; nothing changed
        Failed,   // the store saved nothing (`save` says why, e.g. DuplicateNumber,
                  // ChangedMeanwhile, DeletedMeanwhile); everything was rolled back
    };
    Status status = Status::Ignored;
    qint64 number = 0;
    std::optional<Refusal> refusal;
    SaveResult save;
};

// Rules 6 and 7, checked as an account or a type is entered: string 3180 for an unknown
// account, 3192 for a grouping account; "El Tipo de Asiento no existe". Nothing when right.
std::optional<Refusal> accountRefusal(const ChartLookup& chart, const QString& code);
std::optional<Refusal> typeRefusal(const ChartLookup& chart, const QString& code);

class EntryPosting {
public:
    EntryPosting(EntryStore& store, Interaction& ui, ExercisePeriod period);

    // F10: the posting rules in the editor's order (grouping entry, period, readable amounts
    // on lines with an account, debit total, exact balance, every line's account, since
    // lines from a template or a reloaded entry were never typed), then, when the entry is
    // grouped, the question "Esta acción ELIMINARA EL ASIENTO AGRUPADOR NRO n ¿ DESEA
    // CONTINUAR ?"; then, in one transaction, the deletion of that grouping entry, the save
    // (which checks the rules of the book again) and the counter refresh, all or none. A
    // line's refusal carries its index. The type is not checked again (checked as entered).
    PostingResult post(const EntryDraft& draft, const std::vector<WorkLine>& lines);

    // F8: the period check, the question "¿ ELIMINAR EL ASIENTO ?", then, in one
    // transaction, the grouping entry it belongs to and the entry itself.
    PostingResult remove(const EntryDraft& draft);

    const ExercisePeriod& period() const { return m_period; }

private:
    bool inPeriod(const QString& date) const;
    std::optional<Refusal> linesRefusal(const EntryDraft& draft,
                                        const std::vector<PostedLine>& lines);
    SaveResult saveWhole(const EntryDraft& draft, const std::vector<PostedLine>& lines);
    bool removeWhole(const EntryDraft& draft);

    EntryStore& m_store;
    Interaction& m_ui;
    ExercisePeriod m_period;
};

} // namespace zorv
