// The printed income statement design: every concept in position order with its number,
// position, operation and level, and under it each item with what it names, as an HTML page
// for the HTML window, which prints and saves it.
#pragma once

#include "core/income_statement/income_statement_design.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace zorv {

struct PrintedConcept {
    Concept stored;
    QStringList names; // what each item names, in the items' order; "" when nothing
};

// The stored design with the names of its items. Throws RetryCancelled on Cancel.
std::vector<PrintedConcept> printedDesign(IncomeStatementDesign& design);

// The page: the title, the exercise, one row per concept and one per item below it. An item
// that names nothing says so, so a broken design shows on paper. Texts are HTML-escaped.
QString designPage(const std::vector<PrintedConcept>& design, const QString& exercise,
                   const QDateTime& made);

} // namespace zorv
