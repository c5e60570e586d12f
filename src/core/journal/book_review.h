// The book check after an operation that rewrote an exercise file (a repair, a restore, a
// schema upgrade): the core runs the check, the front end shows what it found. Every such
// operation goes through these, so the user always meets the same review.
#pragma once

#include "core/journal/book_check.h"

#include <QString>

#include <functional>
#include <vector>

namespace zorv {

struct BookReview {
    QString after;                     // what was done: "la reparación de Empresa"
    std::vector<BookProblem> problems; // empty: the book checks clean
    bool clean() const { return problems.empty(); }
};

// How a front end shows a review (the desktop: ui/manager/book_review_dialog.h).
using ShowBookReview = std::function<void(const BookReview&)>;

// checkBook on `exercise` after `after`. Never throws: a file the check cannot read is
// one of the problems.
BookReview reviewBook(jet::Database& exercise, const QString& after);

// "Después de <after>, la revisión del libro encontró N problema(s):", or for a clean book
// "Después de <after>, la revisión del libro no encontró problemas."
QString reviewHeading(const BookReview& review);

// The entry and line columns of a problem as the user reads them: "0000005" and "2", each
// empty when the problem is not about one.
QString problemEntryText(const BookProblem& problem);
QString problemLineText(const BookProblem& problem);

} // namespace zorv
