// "Revisión del libro": what the book check found after a repair, a restore or a schema
// upgrade, one row per problem (entry, line, what is wrong) under a heading that says after
// what. Read only; Enter or Esc closes it. Every such operation shows its findings here.
#pragma once

#include "core/journal/book_review.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace zorv::ui {

class BookReviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit BookReviewDialog(const BookReview& review, QWidget* parent = nullptr);

    QLabel* heading() const { return m_heading; }
    QTableWidget* problems() const { return m_problems; }

private:
    void fill(const std::vector<BookProblem>& problems);

    QLabel* m_heading;
    QTableWidget* m_problems;
};

// Shows `review` modally over `parent` when it found something; a clean book shows nothing
// (the operation's own message has said what was done).
void showBookReview(const BookReview& review, QWidget* parent);

// The desktop's ShowBookReview: showBookReview over the active window.
ShowBookReview bookReviewPresenter();

} // namespace zorv::ui
