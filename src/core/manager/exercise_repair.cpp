// The exercise's repair: the layer's repair with the exercise schema and the book check.
#include "core/manager/exercise_repair.h"

#include "core/db/exercise_schema.h"
#include "core/journal/book_check.h"
#include "core/journal/entry_writer.h"

#include "jet/database.h"

#include <QFile>

#include <vector>

namespace zorv {

namespace {

std::vector<jet::BookFinding> bookFindings(jet::Database& exercise) {
    std::vector<jet::BookFinding> findings;
    for (const BookProblem& problem : checkBook(exercise))
        findings.push_back({problem.entry, problem.line, problem.what.toStdString()});
    return findings;
}

} // namespace

jet::RepairOptions exerciseRepairOptions() {
    jet::RepairOptions options;
    for (std::string_view sql : exerciseSchemaStatements())
        options.schema.emplace_back(sql);
    options.bookCheck = bookFindings;
    // A stale grouping link is set right as a deletion sets it right; it is no reason to
    // take a balanced entry out of the journal.
    options.mendBook = releaseDanglingGroupings;
    return options;
}

jet::RepairReport repairExercise(const QString& path, const QString& password) {
    return jet::repairDatabase(QFile::encodeName(path).toStdString(), password.toStdString(),
                               exerciseRepairOptions());
}

std::vector<BookProblem> remainingProblems(const jet::RepairReport& report) {
    std::vector<BookProblem> problems;
    for (const jet::BookFinding& finding : report.bookFindings)
        problems.push_back({finding.entry, finding.line, QString::fromStdString(finding.what)});
    return problems;
}

} // namespace zorv
