// Posting rules and the editor's save and delete sequences over the entry store.
#include "core/journal/posting.h"

#include "core/common/formats.h"
#include "core/common/text_rules.h"
#include "core/db/options.h"
#include "core/journal/entry_text_sizes.h"
#include "core/journal/transaction_scope.h"

namespace zorv {

namespace {

Refusal warning(const QString& message, EntryField field) {
    return {message, Icon::Warning, field};
}

PostingResult refused(Refusal refusal) {
    PostingResult result;
    result.status = PostingResult::Status::Refused;
    result.refusal = std::move(refusal);
    return result;
}

PostingResult withStatus(PostingResult::Status status) {
    PostingResult result;
    result.status = status;
    return result;
}

// The texts the user typed, checked before anything is saved, so that none is cut or
// carries a line break into the books.
std::optional<Refusal> textRefusal(const EntryDraft& draft, const std::vector<WorkLine>& lines) {
    if (auto problem = storedTextProblem(draft.description, QStringLiteral("La descripción"),
                                         kEntryDescriptionSize))
        return warning(*problem, EntryField::Description);
    for (const WorkLine& line : lines) {
        if (auto problem =
                storedTextProblem(line.description, QStringLiteral("La descripción de la línea"),
                                  kLineDescriptionSize))
            return warning(*problem, EntryField::Lines);
    }
    return std::nullopt;
}

QString groupingEntryWait(qint64 number) {
    return QStringLiteral("Borrando ASIENTO AGRUPADOR NRO. ") + QString::number(number);
}

} // namespace

ExercisePeriod ExercisePeriod::fromOptions(jet::Database& exercise) {
    return {readOption(exercise, QStringLiteral("EjerFecha1")),
            readOption(exercise, QStringLiteral("EjerFecha2"))};
}

bool ExercisePeriod::contains(const jet::DateTime& date) const {
    const auto from = parseDate(first), to = parseDate(last);
    return from && to && from->days <= date.days && date.days <= to->days;
}

std::optional<Refusal> accountRefusal(const ChartLookup& chart, const QString& code) {
    const auto account = chart.account(code);
    if (!account)
        return warning(QStringLiteral("El código no existe en el plan de cuentas"),
                       EntryField::Lines);
    if (!account->postable)
        return warning(QStringLiteral("La cuenta no debe ser una cuenta agrupadora"),
                       EntryField::Lines);
    return std::nullopt;
}

std::optional<Refusal> typeRefusal(const ChartLookup& chart, const QString& code) {
    if (chart.entryType(code)) return std::nullopt;
    return warning(QStringLiteral("El Tipo de Asiento no existe"), EntryField::Type);
}

EntryPosting::EntryPosting(EntryStore& store, Interaction& ui, ExercisePeriod period)
    : m_store(store)
    , m_ui(ui)
    , m_period(std::move(period)) {}

bool EntryPosting::inPeriod(const QString& date) const {
    const auto parsed = parseDate(date.trimmed());
    return parsed && m_period.contains(*parsed);
}

PostingResult EntryPosting::post(const EntryDraft& draft, const std::vector<WorkLine>& lines) {
    if (draft.groupingEntry) return withStatus(PostingResult::Status::Ignored);
    if (!parseDate(draft.date.trimmed()))
        return refused(warning(QStringLiteral("La fecha es incorrecta"), EntryField::Date));
    if (!inPeriod(draft.date))
        return refused(
            warning(QStringLiteral("No se respetan las fechas configuradas para el ejercicio"),
                    EntryField::Date));
    if (auto refusal = textRefusal(draft, lines)) return refused(std::move(*refusal));
    const WorkTotals totals = totalsOf(lines);
    if (roundAmount(totals.debit).units == 0) return withStatus(PostingResult::Status::Ignored);
    if (!totals.balanced())
        return refused(
            warning(QStringLiteral("El total del DEBE debe ser igual al total del HABER"),
                    EntryField::Lines));
    if (draft.groupedInto != 0 &&
        m_ui.ask(QStringLiteral("Esta acción ELIMINARA EL ASIENTO AGRUPADOR NRO ") +
                     QString::number(draft.groupedInto) + QStringLiteral(" ¿ DESEA CONTINUAR ?"),
                 Buttons::YesNo) != Answer::Yes)
        return withStatus(PostingResult::Status::Declined);
    PostingResult result;
    result.save = saveWhole(draft, lines);
    result.status =
        result.save.saved() ? PostingResult::Status::Done : PostingResult::Status::Failed;
    result.number = result.save.savedNumber();
    return result;
}

// One transaction: the grouping entry this entry belonged to, the entry, the counter.
SaveResult EntryPosting::saveWhole(const EntryDraft& draft, const std::vector<WorkLine>& lines) {
    const std::vector<PostedLine> posted = postedLines(lines);
    const EntryHeader header{draft.number, *parseDate(draft.date.trimmed()), draft.description,
                             draft.type, draft.groupMark};
    const WorkTotals totals = totalsOf(lines, true);
    if (totals.debit.units == 0 && totals.credit.units == 0)
        return {SaveResult::Status::NothingToSave, 0, 0, {}, Icon::None};
    EntryWriter& writer = m_store.writer();
    try {
        return m_store.retryRule().run([&] {
            TransactionScope transaction(m_store.database());
            if (draft.groupedInto != 0) {
                m_ui.showWait(groupingEntryWait(draft.groupedInto));
                writer.remove(draft.groupedInto);
                m_ui.hideWait();
            }
            SaveResult saved = writer.write(draft.mode, header, posted);
            if (!saved.saved()) return saved;
            writer.refreshCounter();
            transaction.commit();
            return saved;
        });
    } catch (const RetryCancelled&) {
        m_ui.hideWait();
        return {SaveResult::Status::Cancelled, 0, 0, {}, Icon::None};
    }
}

PostingResult EntryPosting::remove(const EntryDraft& draft) {
    if (!inPeriod(draft.date))
        return refused(
            warning(QStringLiteral("La fecha no entra dentro del rango de fechas del ejercicio"),
                    EntryField::Date));
    if (m_ui.ask(QStringLiteral("¿ ELIMINAR EL ASIENTO ?"), Buttons::YesNo) != Answer::Yes)
        return withStatus(PostingResult::Status::Declined);
    if (!removeWhole(draft)) return withStatus(PostingResult::Status::Failed);
    PostingResult result = withStatus(PostingResult::Status::Done);
    result.number = draft.number;
    return result;
}

// The grouping entry goes with its member, since it no longer summarises what is there;
// deleting a grouping entry releases its members. All or nothing.
bool EntryPosting::removeWhole(const EntryDraft& draft) {
    try {
        m_store.retryRule().run([&] {
            TransactionScope transaction(m_store.database());
            if (draft.groupedInto != 0) {
                m_ui.showWait(groupingEntryWait(draft.groupedInto));
                m_store.writer().remove(draft.groupedInto);
            }
            m_store.writer().remove(draft.number);
            transaction.commit();
            m_ui.hideWait();
        });
        return true;
    } catch (const RetryCancelled&) {
        m_ui.hideWait();
        return false;
    }
}

} // namespace zorv
