// The skeleton every report shares, in the windows and in `zorv-cli report`: the work
// table is built under the retry rule with progress and cancel, the outcome says whether
// there is a report, and a built report hands the viewer (or the renderer) its title,
// template and formulas. Report builders supply only the filling of their tables.
#pragma once

#include "core/common/interaction.h"
#include "core/common/retry.h"
#include "core/db/work_table.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

namespace jet {
class Database;
}

namespace zorv {

class ExerciseContext;

enum class ReportOutcome {
    Built,     // the work table is complete: show the report
    Nothing,   // the build told the user why there is nothing to report ("No hay cuentas")
    Cancelled, // the cancel flag, or the user declining a question, stopped the build
    Failed,    // the user cancelled the retry question of a database failure
};

// Where a report's template lies.
enum class TemplateFolder { DataRoot, ProgramDirectory };

// What a built report gives the viewer window or the command line's renderer.
struct ReportHandOff {
    QString title; // the viewer's caption
    TemplateFolder folder = TemplateFolder::DataRoot;
    QString templateFile; // "Sumas.Rpt"
    QStringList formulas; // from slot 0, "Empresa = '<exercise>'"
};

// "Empresa = '<exercise>'": formula 0 of every report.
QString reportCompanyFormula(const QString& exerciseName);
// "Subtitulo = 'FECHAS: Desde <d> Hasta <d>  -  CUENTAS: Desde <c> Hasta <c>'".
QString reportRangeSubtitle(const QString& fromDate, const QString& toDate,
                            const QString& fromAccount, const QString& toAccount);

// The full path of the hand-off's template in the folders of `context`.
QString templatePathOf(const ReportHandOff& handOff, const ExerciseContext& context);

// One attempt at filling a report's work tables, as the fill function sees it.
class WorkTableBuild {
public:
    WorkTableBuild(jet::Database& scratch, Progress& progress);
    ~WorkTableBuild();
    WorkTableBuild(const WorkTableBuild&) = delete;
    WorkTableBuild& operator=(const WorkTableBuild&) = delete;

    jet::Database& scratch() { return m_scratch; }

    // Drops `table` (dropWorkTable) and runs `createSql`. Call before write().
    void recreate(const std::string& table, const std::string& createSql);
    // Opens the transaction the rows are written in; the build commits it when the fill
    // returns and rolls it back when the fill throws. Idempotent.
    void write();
    // The progress bar over `total` records.
    void start(qint64 total, const QString& label);
    // Reports `done` records; false when the user asked to stop (the build then ends
    // Cancelled, keeping what was written, as the windows always have).
    bool step(qint64 done);

    // Results of a fill: nothing to report, told to the user (with an information icon
    // unless said) once the attempt is over; or the user declined to go on.
    ReportOutcome nothing(const QString& message, Icon icon = Icon::Information);
    ReportOutcome declined();

    // For buildWorkTable: the message of nothing(), whether step() stopped the build,
    // and the end of the transaction (committed, or rolled back).
    const std::optional<QString>& nothingMessage() const { return m_nothing; }
    Icon nothingIcon() const { return m_nothingIcon; }
    bool stopped() const { return m_stopped; }
    void finish(bool succeeded);

private:
    jet::Database& m_scratch;
    Progress& m_progress;
    bool m_writing = false;
    bool m_stopped = false;
    std::optional<QString> m_nothing;
    Icon m_nothingIcon = Icon::Information;
};

// Runs `fill` under the retry rule: each attempt starts on a fresh WorkTableBuild (the
// fill recreates its tables), a failed attempt is rolled back before the next. The
// progress is finished in every case. `fill` returns Built, or what nothing() or
// declined() returned; a stop by step() makes the outcome Cancelled whatever it returns.
// Failures other than jet::Error propagate. `clock` is the retry rule's (tests swap it).
ReportOutcome buildWorkTable(jet::Database& scratch, Interaction& ui, Progress& progress,
                             const std::function<ReportOutcome(WorkTableBuild&)>& fill,
                             RetryRule::Clock clock = std::chrono::steady_clock::now);

} // namespace zorv
