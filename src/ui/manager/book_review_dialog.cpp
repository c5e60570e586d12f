// The book review window.
#include "ui/manager/book_review_dialog.h"

#include "ui/widgets/standard_buttons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zorv::ui {

namespace {

// Builds one table cell that can be selected but not edited, so a row can be highlighted without
// its text changing; vertical centring is always added to the caller's horizontal alignment.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

} // namespace

// The heading is set as plain text on the next lines, so characters in the review's heading are
// never read as markup.
BookReviewDialog::BookReviewDialog(const BookReview& review, QWidget* parent)
    : QDialog(parent)
    , m_heading(new QLabel(reviewHeading(review), this))
    , m_problems(new QTableWidget(this)) {
    setObjectName(QStringLiteral("frmRevisionLibro"));
    setWindowTitle(QStringLiteral("Revisión del libro"));
    m_heading->setObjectName(QStringLiteral("lblRevision"));
    m_heading->setWordWrap(true);
    m_heading->setTextFormat(Qt::PlainText);
    m_problems->setObjectName(QStringLiteral("grdProblemas"));
    // fill only needs m_problems, which the initializer list has already created, so it can run
    // before the buttons and the layout exist.
    fill(review.problems);

    auto* close = new QPushButton(QStringLiteral("Aceptar"), this);
    close->setObjectName(QStringLiteral("cmdAceptar"));
    setStandardButton(close, StandardButton::Accept);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_problems);
    layout->addLayout(buttons);
    resize(720, 360);
    // Focus starts on Aceptar rather than in the table.
    close->setFocus();
}

void BookReviewDialog::fill(const std::vector<BookProblem>& problems) {
    m_problems->setColumnCount(3);
    m_problems->setHorizontalHeaderLabels(
        {QStringLiteral("Asiento"), QStringLiteral("Renglón"), QStringLiteral("Problema")});
    m_problems->setRowCount(int(problems.size()));
    // Qt indexes rows with int, so the row is converted back to size_t for the vector. The row
    // count set just above means every setItem call targets a row that exists.
    for (int row = 0; row < int(problems.size()); ++row) {
        const BookProblem& problem = problems[std::size_t(row)];
        m_problems->setItem(row, 0, cell(problemEntryText(problem), Qt::AlignRight));
        m_problems->setItem(row, 1, cell(problemLineText(problem), Qt::AlignRight));
        m_problems->setItem(row, 2, cell(problem.what));
    }
    m_problems->verticalHeader()->hide();
    m_problems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_problems->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_problems->setWordWrap(true);
    // The entry and line columns take the width of their contents, and the problem text takes the
    // remaining width and wraps. Rows are resized last, after the wrap and width settings are in
    // place.
    m_problems->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_problems->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_problems->horizontalHeader()->setStretchLastSection(true);
    m_problems->resizeRowsToContents();
}

void showBookReview(const BookReview& review, QWidget* parent) {
    // A clean review returns before any dialog is built.
    if (review.clean()) return;
    BookReviewDialog dialog(review, parent);
    dialog.exec();
}

ShowBookReview bookReviewPresenter() {
    // The active window is looked up each time the returned function runs, not when the presenter
    // is made.
    return [](const BookReview& review) { showBookReview(review, QApplication::activeWindow()); };
}

} // namespace zorv::ui
