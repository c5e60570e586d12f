// The two tests of the regional check and the warning each failure gives. Both work on
// the settings the program formats with, not on the desktop's locale.
#include "core/exercise/regional_check.h"

#include "core/common/formats.h"

#include <algorithm>

namespace zorv {

namespace {

// The separator the short-date pattern puts between its fields: its first character
// that is not a field letter ("/" when it has none).
QString dateSeparator(const QString& pattern) {
    auto isField = [](QChar c) { return c == u'd' || c == u'M' || c == u'y'; };
    auto it = std::find_if_not(pattern.begin(), pattern.end(), isField);
    return it == pattern.end() ? QStringLiteral("/") : QString(*it);
}

// 1. Today in the short-date pattern is ten characters long and contains "/".
// 2. Today written day first ("dd", separator, "MM", separator, "yyyy"), read back with
//    the pattern and shown in it again, begins with two digits: a month-first or
//    year-first pattern misreads the day-first text.
bool dateFormatRight(const QString& pattern, const QDate& today) {
    const QString shown = today.toString(pattern);
    if (shown.size() != 10 || !shown.contains(u'/')) return false;
    const QString separator = dateSeparator(pattern);
    const QString dayFirst =
        today.toString(QStringLiteral("dd") + separator + QStringLiteral("MM") + separator +
                       QStringLiteral("yyyy"));
    const QString again = QDate::fromString(dayFirst, pattern).toString(pattern);
    auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    return again.size() >= 2 && digit(again[0]) && digit(again[1]);
}

bool numberFormatRight(const UserSettings& settings) {
    const jet::Currency sample = jet::Currency::fromUnits(15212800); // 1521,28
    return formatNumber(sample, 2, settings.decimalSign(), settings.thousandsSeparator()) ==
           QStringLiteral("1.521,28");
}

QString warningFor(const QString& firstSentence, const QString& closingSentence) {
    return firstSentence +
           QStringLiteral("Dirigirse al botón 'Inicio', 'Configuración', 'Panel de Control', "
                          "'Configuración regional'. ") +
           QStringLiteral("En la solapa 'Configuración regional' elegir 'Español (Argentina)'; "
                          "en la solapa ") +
           closingSentence;
}

QString dateWarning() {
    return warningFor(
        QStringLiteral("El formato de la fecha configurado en Windows es diferente a la que "
                       "requiere esta aplicación para funcionar correctamente. "),
        QStringLiteral("'Fecha' en el campo 'Formato de fecha corta' elegir el valor dd/MM/yyyy "
                       "o el valor dd/MM/yyyy. Y luego volver a ejecutar este software."));
}

QString numberWarning() {
    return warningFor(
        QStringLiteral("El formato de los números configurado en Windows es diferente a la que "
                       "requiere esta aplicación para funcionar correctamente. "),
        QStringLiteral("'Números' en el campo 'Signo decimal' colocar una coma (,) y en el campo "
                       "'Separador de miles' colocar un punto (.) y luego volver a ejecutar este "
                       "software."));
}

} // namespace

RegionalCheckResult checkRegionalFormats(const UserSettings& settings, const QDate& today) {
    if (!dateFormatRight(settings.shortDatePattern(), today)) return {false, dateWarning()};
    if (!numberFormatRight(settings)) return {false, numberWarning()};
    return {true, {}};
}

bool checkRegionalFormatsAndWarn(const UserSettings& settings, const QDate& today,
                                 Interaction& ui) {
    const RegionalCheckResult result = checkRegionalFormats(settings, today);
    if (!result.ok) ui.message(result.message, Icon::Warning);
    return result.ok;
}

} // namespace zorv
