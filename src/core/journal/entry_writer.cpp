// The save, delete and counter statements of the entry store. Every outside value is bound.
#include "core/journal/entry_writer.h"

#include "core/journal/entry_text_sizes.h"
#include "jet/error.h"

#include <QDate>

namespace zorv {

namespace {

constexpr int kDescriptionWidth = kEntryDescriptionSize;
constexpr int kLineDescriptionWidth = kLineDescriptionSize;

jet::Value number(qint64 n) {
    return jet::Value::integer(n);
}

jet::Value text(const QString& s, int width) {
    return jet::Value::text(s.left(width).toStdString());
}

jet::Value money(jet::Currency c) {
    return jet::Value::currency(c);
}

jet::DateTime systemToday() {
    const QDate d = QDate::currentDate();
    return *jet::DateTime::fromParts(d.year(), d.month(), d.day());
}

// The first column of the only row of `sql`, Null when there is no row.
jet::Value scalar(jet::Database& db, std::string_view sql, const jet::Params& params = {}) {
    jet::Cursor c = db.query(sql, params);
    return c.next() ? c.value(0) : jet::Value();
}

} // namespace

std::vector<PostedLine> postedLines(const std::vector<WorkLine>& lines) {
    std::vector<PostedLine> posted;
    for (const WorkLine& line : lines) {
        const QString account = line.account.trimmed();
        if (account.isEmpty()) continue;
        posted.push_back({account, line.description,
                          cellAmount(line.debit).value_or(jet::Currency{}),
                          cellAmount(line.credit).value_or(jet::Currency{})});
    }
    return posted;
}

QString duplicateNumberMessage(qint64 number, qint64 proposed) {
    return QStringLiteral("El número de asiento ") + QString::number(number) +
           QStringLiteral(" ya existe. Nuevo número asignado: ") +
           QStringLiteral("%1").arg(proposed, 8, 10, QLatin1Char('0')) +
           QStringLiteral(". Intente grabar nuevamente");
}

QString proposedNumberText(qint64 number) {
    const QString digits = QStringLiteral("%1").arg(number, 7, 10, QLatin1Char('0'));
    return digits.size() > 7 ? QStringLiteral("99999999") : digits;
}

EntryWriter::EntryWriter(jet::Database& exercise, Today today)
    : m_db(exercise)
    , m_today(today ? std::move(today) : Today(systemToday)) {}

qint64 EntryWriter::nextNumber() {
    const jet::Value highest = scalar(m_db, "Select Max(Asiento) AS VASiento From Asientos");
    const qint64 next = highest.isNull() ? 0 : highest.toInt() + 1;
    return next <= 1 ? kFirstProposedNumber : next;
}

qint64 EntryWriter::lastNumberBelowClosing() {
    const jet::Value last = scalar(m_db, "SELECT Max(Asiento) FROM Asientos WHERE Asiento <> ?",
                                   {number(kClosingEntry)});
    return last.isNull() ? 0 : last.toInt();
}

jet::Value EntryWriter::todayValue() const {
    return jet::Value::date(m_today());
}

SaveResult EntryWriter::write(SaveMode mode, const EntryHeader& given,
                              const std::vector<PostedLine>& lines) {
    EntryHeader header = given;
    if (header.number == 0) header.number = lastNumberBelowClosing() + 1;
    const jet::Value today = todayValue();
    if (mode == SaveMode::Modify) {
        if (!updateHeader(header, today))
            return {SaveResult::Status::MissingEntry, 0, 0,
                    QStringLiteral("Número de Asiento Inexistente"), Icon::Error};
    } else {
        try {
            insertHeader(header, today);
        } catch (const jet::Error& e) {
            if (e.number() != jet::kErrDuplicateKey) throw;
            const qint64 proposed = lastNumberBelowClosing() + 1;
            return {SaveResult::Status::DuplicateNumber, 0, proposed,
                    duplicateNumberMessage(header.number, proposed), Icon::Warning};
        }
    }
    insertLines(header.number, jet::Value::date(header.date), lines);
    writeCounter(header.number);
    return {SaveResult::Status::Saved, header.number, 0, {}, Icon::None};
}

// The closing entry is not among the headers a Modify looks for. The old lines go, the
// header keeps Carga, Pagado and Agrupado.
bool EntryWriter::updateHeader(const EntryHeader& h, const jet::Value& today) {
    std::string sql = "UPDATE Asientos SET Fecha = ?, Detalle = ?, Modificado = ?";
    jet::Params params{jet::Value::date(h.date), text(h.description, kDescriptionWidth), today};
    if (const QString type = h.type.trimmed(); !type.isEmpty()) {
        sql += ", TComp = ?";
        params.add(text(type, 2));
    }
    sql += " WHERE Asiento = ? AND Asiento <> ?";
    params.add(number(h.number)).add(number(kClosingEntry));
    if (m_db.execute(sql, params) == 0) return false;
    m_db.execute("DELETE * FROM Asientos_Items WHERE Asiento = ?", {number(h.number)});
    return true;
}

// A new entry: the voucher columns get what every new entry writes ("" and 0, the entry
// date as voucher and due date).
void EntryWriter::insertHeader(const EntryHeader& h, const jet::Value& today) {
    const jet::Value date = jet::Value::date(h.date);
    const QString type = h.type.trimmed();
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
    voucher.next();
    const jet::Value fcomp = voucher.value(0), fvenc = voucher.value(1);
    jet::Prepared insert = m_db.prepare(
        "INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, Haber, FCOMP, "
        "FVENC, Unidad, PreUni, CAMP, IVA, IB) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, '', '', '')");
    for (const PostedLine& line : lines)
        insert.execute({number(entry), date, text(line.account, 8),
                        text(line.description, kLineDescriptionWidth), money(line.debit),
                        money(line.credit), fcomp, fvenc});
}

void EntryWriter::writeCounter(qint64 value) {
    if (m_db.execute("UPDATE Numeros SET Asiento = ?", {number(value)}) == 0)
        m_db.execute("INSERT INTO Numeros (Asiento) VALUES (?)", {number(value)});
}

void EntryWriter::refreshCounter() {
    const jet::Value highest = scalar(m_db, "Select Max(Asiento) From Asientos");
    writeCounter(highest.isNull() ? kFirstProposedNumber : highest.toInt());
}

void EntryWriter::remove(qint64 entry) {
    m_db.execute("DELETE FROM Asientos WHERE Asiento = ?", {number(entry)});
    m_db.execute("UPDATE Asientos SET IdAgrupado = 0 WHERE IdAgrupado = ?", {number(entry)});
    const char* const kDangling =
        "IdAgrupado > 0 AND IdAgrupado NOT IN (SELECT Asiento FROM Asientos)";
    if (!scalar(m_db, std::string("SELECT Asiento FROM Asientos WHERE ") + kDangling).isNull())
        m_db.execute(std::string("UPDATE Asientos SET IdAgrupado = 0 WHERE ") + kDangling);
}

} // namespace zorv
