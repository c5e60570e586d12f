// Posting rules and the editor's save and delete sequences over the entry store.
#include "core/journal/posting.h"

#include "core/common/amount_sums.h"
#include "core/common/formats.h"
#include "core/common/text_rules.h"
#include "core/db/options.h"
#include "core/journal/entry_text_sizes.h"
#include "core/journal/stored_entry.h"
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

Refusal lineRefusal(qint64 entry, const LineFault& fault) {
    Refusal refusal = warning(faultMessage(entry, fault), EntryField::Lines);
    refusal.line = fault.line;
    return refusal;
}

// The store's refusal of a rule checked inside the transaction: a line's, or the number's
// (the only entry-wide rule left once the balance was checked here).
Refusal storeRefusal(const SaveResult& save) {
    Refusal refusal{save.message, save.icon,
                    save.line >= 0 ? EntryField::Lines : EntryField::Number, save.line};
    return refusal;
}

// The debit total as the editor shows it (two decimals) is 0. A sum past the currency
// range is not 0: the balance rule refuses it.
bool debitShowsZero(const std::vector<PostedLine>& lines) {
    jet::Currency debit;
    for (const PostedLine& line : lines)
        if (!addChecked(debit, line.debit)) return false;
    return roundAmount(debit).units == 0;
}

// The texts the user typed, checked before anything is saved, so that none is cut or
// carries a line break into the books.
std::optional<Refusal> textRefusal(const EntryDraft& draft, const std::vector<WorkLine>& lines) {
    if (auto problem = storedTextProblem(draft.description, QStringLiteral("La descripción"),
                                         kEntryDescriptionSize))
        return warning(*problem, EntryField::Description);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto problem = storedTextProblem(lines[i].description,
                                             QStringLiteral("La descripción de la línea"),
                                             kLineDescriptionSize)) {
            Refusal refusal = warning(*problem, EntryField::Lines);
            refusal.line = static_cast<int>(i);
            return refusal;
        }
    }
    return std::nullopt;
}

// Amounts with two decimals, or four when they have more (a line stored by another program).
QString shownAmount(jet::Currency amount) {
    return formatAmount(amount, amount.units % 100 == 0 ? 2 : 4);
}

// The totals as shown and what is missing on one side. The sums fit: the balance check
// has refused an overflow before.
QString unbalancedMessage(const std::vector<PostedLine>& lines) {
    jet::Currency debit, credit;
    for (const PostedLine& line : lines) {
        debit.units += line.debit.units;
        credit.units += line.credit.units;
    }
    const qint64 difference = debit.units - credit.units;
    return QStringLiteral("El total del DEBE debe ser igual al total del HABER: DEBE ") +
           shownAmount(debit) + QStringLiteral(", HABER ") + shownAmount(credit) +
           QStringLiteral(", diferencia ") +
           shownAmount(jet::Currency{difference < 0 ? -difference : difference});
}

QString groupingEntryWait(qint64 number) {
    return QStringLiteral("Borrando ASIENTO AGRUPADOR NRO. ") + entryNumberText(number);
}

std::optional<QString> versionNow(jet::Database& db, qint64 number) {
    const auto entry = readStoredEntry(db, number);
    return entry ? std::optional<QString>(entry->version) : std::nullopt;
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
    const PostedLines posted = postLines(lines);
    if (posted.fault) return refused(lineRefusal(draft.number, *posted.fault));
    if (debitShowsZero(posted.lines)) return withStatus(PostingResult::Status::Ignored);
    try {
        if (auto refusal = linesRefusal(draft, posted.lines)) return refused(*refusal);
    } catch (const RetryCancelled&) {
        PostingResult result = withStatus(PostingResult::Status::Failed);
        result.save = {SaveResult::Status::Cancelled, 0, 0, {}, Icon::None};
        return result;
    }
    if (draft.groupedInto != 0 &&
        m_ui.ask(QStringLiteral("Esta acción ELIMINARA EL ASIENTO AGRUPADOR NRO ") +
                     entryNumberText(draft.groupedInto) + QStringLiteral(" ¿ DESEA CONTINUAR ?"),
                 Buttons::YesNo) != Answer::Yes)
        return withStatus(PostingResult::Status::Declined);
    PostingResult result;
    result.save = saveWhole(draft, posted.lines);
    if (result.save.status == SaveResult::Status::Refused) {
        result.status = PostingResult::Status::Refused;
        result.refusal = storeRefusal(result.save);
        return result;
    }
    result.status =
        result.save.saved() ? PostingResult::Status::Done : PostingResult::Status::Failed;
    result.number = result.save.savedNumber();
    return result;
}

// The number typed, the exact balance and every line's account, before any question.
std::optional<Refusal> EntryPosting::linesRefusal(const EntryDraft& draft,
                                                  const std::vector<PostedLine>& lines) {
    if (draft.number != 0)
        if (const auto fault = numberFault(draft.number, NumberOwner::Ordinary))
            return warning(*fault, EntryField::Number);
    if (const auto fault = balanceFault(lines))
        return fault->line >= 0 ? lineRefusal(draft.number, *fault)
                                : warning(unbalancedMessage(lines), EntryField::Lines);
    const ChartLookup chart(m_store.database());
    const auto fault = m_store.retryRule().run([&] { return accountFault(chart, lines); });
    if (fault) return lineRefusal(draft.number, *fault);
    return std::nullopt;
}

// One transaction: the grouping entry this entry belonged to, the entry, the counter.
SaveResult EntryPosting::saveWhole(const EntryDraft& draft, const std::vector<PostedLine>& posted) {
    EntryHeader header{draft.number, *parseDate(draft.date.trimmed()), draft.description,
                       draft.type, draft.groupMark};
    header.loadedVersion = draft.loadedVersion;
    EntryWriter& writer = m_store.writer();
    try {
        return m_store.retryRule().run([&] {
            TransactionScope transaction(m_store.database());
            EntryHeader current = header;
            if (draft.groupedInto != 0) {
                // Releasing the grouping entry rewrites this entry's link: the version is
                // checked before that, and the save then expects the entry as released.
                jet::Database& db = m_store.database();
                if (header.loadedVersion && versionNow(db, draft.number) != header.loadedVersion)
                    return writer.write(draft.mode, header, posted); // says who changed it
                m_ui.showWait(groupingEntryWait(draft.groupedInto));
                writer.remove(draft.groupedInto);
                m_ui.hideWait();
                if (header.loadedVersion) current.loadedVersion = versionNow(db, draft.number);
            }
            SaveResult saved = writer.write(draft.mode, current, posted);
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
