// The shared field rules: Val-style numbers, month days and calendar cells, file checks
// and the confirmation question.
#include "core/common/field_rules.h"

#include "core/common/formats.h"

#include <QDate>
#include <QFileInfo>

#include <cmath>

namespace zorv {

double numericValue(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    QString number;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) number += text[i++];
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.' && !point)
            point = true;
        else if (!c.isDigit() || c.unicode() > 127)
            break;
        number += c;
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
}

QString zeroPadded(const QString& text, int digits) {
    const double value = std::trunc(numericValue(text));
    const QString magnitude = QString::number(std::fabs(value), 'f', 0);
    const QString padded = magnitude.rightJustified(digits, u'0');
    return value < 0 ? u'-' + padded : padded;
}

int lastDayOfMonth(int month, int year) {
    int day = 0;
    while (day < 31 && QDate(year, month, day + 1).isValid())
        ++day;
    return day;
}

std::array<int, 42> calendarCells(int year, int month) {
    std::array<int, 42> cells{};
    const QDate first(year, month, 1);
    if (!first.isValid()) return cells;
    const int column = first.dayOfWeek() % 7; // Qt: Monday 1 .. Sunday 7; Sunday first here
    const int days = lastDayOfMonth(month, year);
    for (int day = 1; day <= days; ++day)
        cells[std::size_t(column + day - 1)] = day;
    return cells;
}

int clampCalendarYear(int year) {
    if (year < kFirstCalendarYear) return kFirstCalendarYear;
    if (year > kLastCalendarYear) return kLastCalendarYear;
    return year;
}

std::optional<QDate> parseFieldDate(const QString& text) {
    QStringList parts = text.split(u'/');
    for (QString& part : parts)
        part = part.trimmed();
    const std::optional<jet::DateTime> parsed = parseDate(parts.join(u'/'));
    if (!parsed) return std::nullopt;
    int y = 0, m = 0, d = 0, hh = 0, mi = 0, ss = 0;
    parsed->toParts(y, m, d, hh, mi, ss);
    return QDate(y, m, d);
}

QString valueOrDefault(const QString& text, const QString& fallback) {
    return text.isEmpty() ? fallback : text;
}

bool fileExists(const QString& path) {
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty()) return false;
    const QFileInfo info(trimmed);
    return info.exists() && info.isFile();
}

bool confirm(Interaction& ui, const QString& message) {
    ui.setBusy(false);
    ui.hideWait();
    return ui.ask(message, Buttons::YesNo, Icon::Question, QStringLiteral("Confirmacion")) ==
           Answer::Yes;
}

} // namespace zorv
