// The text of the lines that keep a year-end generation from running.
#include "core/yearend/yearend_outcome.h"

#include "core/common/formats.h"

#include <QDate>
#include <QStringList>

namespace zorv {

QString blockingLinesText(const std::vector<BlockingLine>& lines) {
    QStringList out;
    for (const BlockingLine& line : lines)
        out << QStringLiteral("Asiento ") + entryNumberText(line.entry) +
                   QStringLiteral(", cuenta ") + line.account + QStringLiteral(": ") +
                   formatAmount(line.amount);
    return out.join(QLatin1Char('\n'));
}

jet::DateTime todayBy(const EntryWriter::Today& today) {
    if (today) return today();
    const QDate d = QDate::currentDate();
    return *jet::DateTime::fromParts(d.year(), d.month(), d.day());
}

} // namespace zorv
