// The save, delete and counter statements of the entry store. Every outside value is bound.
#include "core/journal/entry_writer.h"

#include "core/common/formats.h"
#include "core/journal/entry_text_sizes.h"
#include "core/journal/stored_entry.h"
#include "jet/error.h"

#include <QDate>

namespace zorv {

namespace {

// Local names for the shared text sizes, used as the cut widths of Detalle and CuenDesc.
constexpr int kDescriptionWidth = kEntryDescriptionSize;
constexpr int kLineDescriptionWidth = kLineDescriptionSize;

jet::Value number(qint64 n) {
    return jet::Value::integer(n);
}

// Cuts the text to `width` characters before converting, so a 120-character description is stored
// as its first 100.
jet::Value text(const QString& s, int width) {
    return jet::Value::text(s.left(width).toStdString());
}

jet::Value money(jet::Currency c) {
    return jet::Value::currency(c);
}

// The current local date, built from year, month and day only, with no time passed to fromParts.
jet::DateTime systemToday() {
    const QDate d = QDate::currentDate();
    return *jet::DateTime::fromParts(d.year(), d.month(), d.day());
}

// A refusal carries no saved or proposed number and the Warning icon; `line` stays -1 unless a
// work line is named.
SaveResult refusedWith(SaveResult::Status status, const QString& message, int line = -1) {
    SaveResult r{status, 0, 0, message, Icon::Warning};
    r.line = line;
    return r;
}

// Who changed or deleted it is not kept with the entry; the day of the last save is.
std::optional<SaveResult> versionConflict(jet::Database& db, const EntryHeader& header) {
    // Read again inside the caller's transaction, so the comparison sees the row as it stands now.
    const auto stored = readStoredEntry(db, header.number);
    const QString entry = QStringLiteral("El asiento ") + entryNumberText(header.number);
    if (!stored)
        return refusedWith(SaveResult::Status::DeletedMeanwhile,
                           entry + QStringLiteral(" fue eliminado por otro usuario desde que "
                                                  "usted lo cargó."));
    // Same version: no conflict. The caller reaches this only when loadedVersion is set.
    if (stored->version == *header.loadedVersion) return std::nullopt;
    // The date of the last save is mentioned only when the stored entry has one.
    const QString when =
        stored->modified ? QStringLiteral(" el ") + formatDate(*stored->modified) : QString();
    return refusedWith(SaveResult::Status::ChangedMeanwhile,
                       entry + QStringLiteral(" fue modificado por otro usuario") + when +
                           QStringLiteral(", desde que usted lo cargó."));
}

// The first column of the only row of `sql`, Null when there is no row.
jet::Value scalar(jet::Database& db, std::string_view sql, const jet::Params& params = {}) {
    jet::Cursor c = db.query(sql, params);
    // Only the first row is read; without a row the result is a Null Value.
    return c.next() ? c.value(0) : jet::Value();
}

} // namespace

QString duplicateNumberMessage(qint64 number, qint64 proposed) {
    return QStringLiteral("El número de asiento ") + entryNumberText(number) +
           QStringLiteral(" ya existe. Nuevo número asignado: ") + entryNumberText(proposed) +
           QStringLiteral(". Intente grabar nuevamente");
}

QString proposedNumberText(qint64 number) {
    const QString digits = entryNumberText(number);
    // Any number whose text runs past seven characters is shown as the fixed eight nines instead.
    return digits.size() > 7 ? QStringLiteral("99999999") : digits;
}

EntryWriter::EntryWriter(jet::Database& exercise, Today today)
    : m_db(exercise)
    , m_today(today ? std::move(today) : Today(systemToday)) {}

qint64 EntryWriter::nextNumber() {
    const qint64 next = nextFreeNumber(NumberOwner::Ordinary);
    // nextFreeNumber gives 1 only when no ordinary entry exists; that becomes 2, keeping 1 free. A
    // highest ordinary number of 57 gives 58, and a full range gives 0, passed through as is.
    return next == 1 ? kFirstProposedNumber : next;
}

// The highest ordinary number + 1 (1 without entries), 0 when the range is full; the
// reserved kinds take their own number.
qint64 EntryWriter::nextFreeNumber(NumberOwner kind) {
    // Reserved kinds skip the search below and get their number from reservedNumber.
    if (kind != NumberOwner::Ordinary) return reservedNumber(kind);
    // Only numbers up to kLastOrdinaryEntry take part, so entries above it do not move the
    // ordinary numbering.
    const jet::Value last = scalar(m_db, "SELECT Max(Asiento) FROM Asientos WHERE Asiento <= ?",
                                   {number(kLastOrdinaryEntry)});
    // Null or a maximum below 1 gives 1; otherwise the maximum plus 1, and a maximum of
    // kLastOrdinaryEntry itself yields a next past the range, which returns 0.
    const qint64 next = last.isNull() || last.toInt() < 1 ? 1 : last.toInt() + 1;
    return next > kLastOrdinaryEntry ? 0 : next;
}

// Every rule of the book, read inside the saving transaction.
std::optional<SaveResult> EntryWriter::ruleBroken(const EntryHeader& header,
                                                  const std::vector<PostedLine>& lines,
                                                  NumberOwner kind) {
    using Status = SaveResult::Status;
    // write has already replaced a 0 number with nextFreeNumber, so a 0 here means no free number
    // was left.
    if (header.number == 0) return refusedWith(Status::Refused, fullRangeMessage());
    if (const auto fault = numberFault(header.number, kind))
        return refusedWith(Status::Refused, *fault);
    // The version check runs only for an entry that was loaded for editing.
    if (header.loadedVersion)
        if (auto conflict = versionConflict(m_db, header)) return conflict;
    // The accounts are checked only when the entry balances; the first fault found supplies both
    // the message and the offending line index.
    auto fault = balanceFault(lines);
    if (!fault) fault = accountFault(ChartLookup(m_db), lines);
    if (fault)
        return refusedWith(Status::Refused, faultMessage(header.number, *fault), fault->line);
    return std::nullopt;
}

jet::Value EntryWriter::todayValue() const {
    return jet::Value::date(m_today());
}

SaveResult EntryWriter::write(SaveMode mode, const EntryHeader& given,
                              const std::vector<PostedLine>& lines, NumberOwner kind) {
    EntryHeader header = given;
    // A 0 number asks for the next free number of the given kind.
    if (header.number == 0) header.number = nextFreeNumber(kind);
    // Nothing is written until every rule passes.
    if (auto broken = ruleBroken(header, lines, kind)) return *broken;
    const jet::Value today = todayValue();
    if (mode == SaveMode::Modify) {
        // An update that matched no row gives MissingEntry and touches no lines.
        if (!updateHeader(header, today))
            return {SaveResult::Status::MissingEntry, 0, 0,
                    QStringLiteral("Número de Asiento Inexistente"), Icon::Error};
    } else {
        try {
            insertHeader(header, today);
        } catch (const jet::Error& e) {
            // Only a duplicate key becomes a new proposal; every other database error is rethrown
            // to the caller.
            if (e.number() != jet::kErrDuplicateKey) throw;
            // The proposal always comes from the ordinary range, whatever kind was passed.
            const qint64 proposed = nextFreeNumber(NumberOwner::Ordinary);
            if (proposed == 0) return refusedWith(SaveResult::Status::Refused, fullRangeMessage());
            return {SaveResult::Status::DuplicateNumber, 0, proposed,
                    duplicateNumberMessage(header.number, proposed), Icon::Warning};
        }
    }
    // The lines take the entry date; insertLines reads the voucher dates from the header row just
    // written.
    insertLines(header.number, jet::Value::date(header.date), lines);
    refreshCounter(); // the highest number, which the book check expects
    return {SaveResult::Status::Saved, header.number, 0, {}, Icon::None};
}

// The old lines go, the header keeps Carga, Pagado and Agrupado. (The reserved entries are
// out of reach here unless their own generator writes: the number rule comes first.)
bool EntryWriter::updateHeader(const EntryHeader& h, const jet::Value& today) {
    // Fecha, Detalle and Modificado are always set; TComp is added only for a non-blank type, so a
    // blank type keeps the stored one.
    std::string sql = "UPDATE Asientos SET Fecha = ?, Detalle = ?, Modificado = ?";
    jet::Params params{jet::Value::date(h.date), text(h.description, kDescriptionWidth), today};
    if (const QString type = h.type.trimmed(); !type.isEmpty()) {
        sql += ", TComp = ?";
        params.add(text(type, 2));
    }
    sql += " WHERE Asiento = ?";
    params.add(number(h.number));
    // When no row matched, false returns before the delete, so the stored lines of a missing entry
    // are not touched.
    if (m_db.execute(sql, params) == 0) return false;
    // The old lines are removed here; write then inserts the new set through insertLines.
    m_db.execute("DELETE * FROM Asientos_Items WHERE Asiento = ?", {number(h.number)});
    return true;
}

// A new entry: the voucher columns get what every new entry writes ("" and 0, the entry
// date as voucher and due date).
void EntryWriter::insertHeader(const EntryHeader& h, const jet::Value& today) {
    const jet::Value date = jet::Value::date(h.date);
    const QString type = h.type.trimmed();
    // A blank type stores Null in TComp; Carga and Modificado both get today; Agrupado is the
    // group mark cut to one character; FCOMP and FVENC both get the entry date.
    m_db.execute("INSERT INTO Asientos (Asiento, Fecha, TComp, Detalle, Carga, Modificado, "
                 "Agrupado, IdAgrupado, LCOMP, BCOMP, NCOMP, FCOMP, FVENC, Monto, Pagado, "
                 "Cuenta, JProd, JCom, Prod, CodCampo) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, 0, '', 0, 0, ?, ?, 0, 0, '', '', '', '', '')",
                 {number(h.number), date, type.isEmpty() ? jet::Value() : text(type, 2),
                  text(h.description, kDescriptionWidth), today, today, text(h.groupMark, 1), date,
                  date});
}

// Lines carry the header's voucher dates, which a Modify keeps.
void EntryWriter::insertLines(qint64 entry, const jet::Value& date,
                              const std::vector<PostedLine>& lines) {
    jet::Cursor voucher =
        m_db.query("SELECT FCOMP, FVENC FROM Asientos WHERE Asiento = ?", {number(entry)});
    // The header row exists here, since insertLines runs only after a successful insert or an
    // update that matched a row.
    voucher.next();
    const jet::Value fcomp = voucher.value(0), fvenc = voucher.value(1);
    jet::Prepared insert = m_db.prepare(
        "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber, FCOMP, "
        "FVENC, Unidad, PreUni, CAMP, IVA, IB) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, '', '', '')");
    // Each line is written with its account cut to 8 characters and its description cut to 50.
    for (const PostedLine& line : lines)
        insert.execute({number(entry), date, text(line.account, 8),
                        text(line.description, kLineDescriptionWidth), money(line.debit),
                        money(line.credit), fcomp, fvenc});
}

void EntryWriter::writeCounter(qint64 value) {
    // Every row of Numeros is updated; only when the table has none is a row inserted.
    if (m_db.execute("UPDATE Numeros SET Asiento = ?", {number(value)}) == 0)
        m_db.execute("INSERT INTO Numeros (Asiento) VALUES (?)", {number(value)});
}

void EntryWriter::refreshCounter() {
    // The maximum runs over every entry, reserved numbers included.
    const jet::Value highest = scalar(m_db, "Select Max(Asiento) From Asientos");
    // An empty book stores 2 (kFirstProposedNumber).
    writeCounter(highest.isNull() ? kFirstProposedNumber : highest.toInt());
}

void EntryWriter::remove(qint64 entry) {
    // The order matters: the entry goes first, then its members' links to it are cleared, then any
    // link left pointing to an entry that no longer exists.
    m_db.execute("DELETE FROM Asientos WHERE Asiento = ?", {number(entry)});
    m_db.execute("UPDATE Asientos SET IdAgrupado = 0 WHERE IdAgrupado = ?", {number(entry)});
    releaseDanglingGroupings(m_db);
}

// Asked first, so that a book without such links is not written to.
void releaseDanglingGroupings(jet::Database& exercise) {
    const char* const kDangling =
        "IdAgrupado > 0 AND IdAgrupado NOT IN (SELECT Asiento FROM Asientos)";
    // Only when a row with a dangling link is found does the update run.
    if (!scalar(exercise, std::string("SELECT Asiento FROM Asientos WHERE ") + kDangling).isNull())
        exercise.execute(std::string("UPDATE Asientos SET IdAgrupado = 0 WHERE ") + kDangling);
}

} // namespace zorv
