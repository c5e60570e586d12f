// The income statement report: the design evaluated over a period, level by level, into
// the work table EstadoResultados of the scratch database, and the HTML page made of it.
#pragma once

#include "core/common/interaction.h"
#include "jet/database.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace zorv {

// One evaluated concept, as the work table holds it.
struct StatementRow {
    qint64 code = 0;
    QString description; // the description through the safe-text rule
    jet::Currency amount;
    int level = 1;
    qint64 position = 0;
    QChar operation = QLatin1Char('+');
};

struct StatementPeriod {
    jet::DateTime from, to;
    bool groupingEntries = false; // "Asientos Agrupados": only grouping entries, else the others
};

class IncomeStatementReport {
public:
    IncomeStatementReport(jet::Database& exercise, jet::Database& scratch, Interaction& ui);

    // Evaluates the design over `period` and rewrites the work table with the result. Level
    // 1 first, then each level from the concepts of the levels below, stopping at the first
    // level without concepts:
    //  1. a level-1 item is an account: the balance (debit - credit, exact) of its lines in
    //     the period, and, for a grouping account, of every postable account below it;
    //  2. an item of a higher level is a concept already evaluated: its amount, negated when
    //     its operation is "-"; a number that is no evaluated concept counts 0.
    // An account listed twice counts twice. Throws RetryCancelled on Cancel.
    std::vector<StatementRow> build(const StatementPeriod& period, const QString& exerciseFile);

private:
    jet::Database& m_db;
    jet::Database& m_scratch;
    Interaction& m_ui;
};

// The page: title, the period as given, one column for the exercise, one row per concept
// description and position (equal pairs merged) in position order, then the time it was
// made. Amounts "1.521,28".
QString incomeStatementPage(const std::vector<StatementRow>& rows, const QString& exerciseFile,
                            const QString& from, const QString& to, const QDateTime& made);

// The closing lines of a page: a rule, "Informe Generado el <date> a las <time>" on the
// right, and the end of the body and of the page.
QString pageEnd(const QDateTime& made);

// Writes `page` to `fileName` in `folder` (the data folder, which an installed program can
// write) whole or not at all. The path, or nothing with `error` set.
std::optional<QString>
writeIncomeStatementPage(const QString& page, const QString& folder, QString& error,
                         const QString& fileName = QStringLiteral("Estado de Resultados.html"));

} // namespace zorv
