// The review of the book after an operation that rewrote it.
#include "core/journal/book_review.h"

#include "core/common/formats.h"

namespace zorv {

BookReview reviewBook(jet::Database& exercise, const QString& after) {
    // checkBook turns a jet::Error into a problem rather than throwing, so this call returns a
    // review even for an unreadable file.
    return {after, checkBook(exercise)};
}

QString reviewHeading(const BookReview& review) {
    const QString start =
        QStringLiteral("Después de ") + review.after + QStringLiteral(", la revisión del libro ");
    if (review.clean()) return start + QStringLiteral("no encontró problemas.");
    // A count of 1 takes the singular "problema:", and any other count takes the plural.
    const auto count = qsizetype(review.problems.size());
    return start + QStringLiteral("encontró ") + QString::number(count) +
           (count == 1 ? QStringLiteral(" problema:") : QStringLiteral(" problemas:"));
}

QString problemEntryText(const BookProblem& problem) {
    // An entry of 0 means the problem concerns no entry and shows an empty cell; otherwise the
    // number is padded by entryNumberText.
    return problem.entry == 0 ? QString() : entryNumberText(problem.entry);
}

QString problemLineText(const BookProblem& problem) {
    return problem.line == 0 ? QString() : QString::number(problem.line);
}

} // namespace zorv
