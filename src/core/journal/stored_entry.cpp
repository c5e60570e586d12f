// Reading an entry back with its version token.
#include "core/journal/stored_entry.h"

#include "core/common/safe_text.h"
#include "core/db/field_values.h"

#include <QCryptographicHash>

namespace zorv {

namespace {

// Lines come back in ID order, so the same stored lines always feed the digest in the same
// sequence; a Null ID reads as 0.
std::vector<StoredLine> readLines(jet::Database& db, qint64 number) {
    std::vector<StoredLine> lines;
    jet::Cursor c = db.query("SELECT ID, Cuenta, CuenDesc, Debe, Haber FROM Asientos_Items "
                             "WHERE Asiento = ? ORDER BY ID",
                             {jet::Value::integer(number)});
    while (c.next())
        lines.push_back({c.value(0).isNull() ? 0 : c.value(0).toInt(), textOf(c.value(1)),
                         textOf(c.value(2)), moneyOf(c.value(3)), moneyOf(c.value(4))});
    return lines;
}

// Every stored value the entry is made of, each field ended by a separator that no text
// of ours holds, so that two different entries never give the same bytes.
QString versionOf(const StoredEntry& e, const QString& headerText) {
    // Amounts go in as their integer units, so the token depends on the stored value and not on
    // how it would be formatted; the hex digest is 64 characters long.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(headerText.toUtf8());
    for (const StoredLine& line : e.lines) {
        const QString text = QString::number(line.id) + u'\x1f' + line.account + u'\x1f' +
                             line.description + u'\x1f' + QString::number(line.debit.units) +
                             u'\x1f' + QString::number(line.credit.units) + u'\x1e';
        hash.addData(text.toUtf8());
    }
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

std::optional<StoredEntry> readStoredEntry(jet::Database& db, qint64 number) {
    jet::Cursor c =
        db.query("SELECT Fecha, TComp, Detalle, Agrupado, IdAgrupado, Modificado, Carga "
                 "FROM Asientos WHERE Asiento = ?",
                 {jet::Value::integer(number)});
    // A missing header ends the read before any line is fetched, even when lines with this number
    // exist.
    if (!c.next()) return std::nullopt;
    StoredEntry entry;
    entry.number = number;
    if (!c.value(0).isNull()) entry.date = c.value(0).toDate();
    if (!c.value(5).isNull()) entry.modified = c.value(5).toDate();
    entry.type = textOf(c.value(1));
    entry.description = textOf(c.value(2));
    // Agrupado is trimmed first, so a blank value such as " " also becomes "N".
    const QString mark = safeText(c.value(3)).trimmed();
    entry.groupMark = mark.isEmpty() ? QStringLiteral("N") : mark;
    entry.groupedInto = c.value(4).isNull() ? 0 : c.value(4).toInt();
    entry.lines = readLines(db, number);
    QString header;
    // The seven header columns go in in their SELECT order, each ended by \x1f; a Null is written
    // as \x1d, so a Null Detalle and an empty one give different tokens.
    for (int i = 0; i < 7; ++i)
        header += (c.value(i).isNull() ? QStringLiteral("\x1d") : textOf(c.value(i))) + u'\x1f';
    entry.version = versionOf(entry, header);
    return entry;
}

} // namespace zorv
