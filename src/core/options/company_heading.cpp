// Composing the company line of the books.
#include "core/options/company_heading.h"

#include "core/db/options.h"
#include "core/options/cuit.h"

namespace zorv {

// The razón social is trimmed before the blank test, so a name of spaces falls back to the
// exercise name. The C.U.I.T. counts only when it holds a digit, so the blank mask "  -        - "
// is left out.
QString companyHeading(const QString& companyName, const QString& cuit,
                       const QString& exerciseName) {
    const QString name = companyName.trimmed();
    if (name.isEmpty()) return exerciseName;
    if (!cuitIsSet(cuit)) return name;
    return name + QStringLiteral(" - C.U.I.T. ") + cuit.trimmed();
}

// exercise() is null when no exercise is open, and then the exercise's name alone is the heading.
QString companyHeading(const ExerciseContext& context) {
    jet::Database* exercise = context.exercise();
    return exercise ? companyHeading(*exercise, context.exerciseName()) : context.exerciseName();
}

QString companyHeading(jet::Database& exercise, const QString& exerciseName) {
    return companyHeading(readOption(exercise, QStringLiteral("RazonSocial")),
                          readOption(exercise, QStringLiteral("CUIT")), exerciseName);
}

} // namespace zorv
