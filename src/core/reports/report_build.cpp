// The report build skeleton: the retry loop around one attempt, the attempt's transaction,
// and the drop of a work table that tells a missing table from a real failure.
#include "core/reports/report_build.h"

#include "core/common/retry.h"
#include "core/exercise/exercise_context.h"
#include "jet/database.h"
#include "jet/error.h"

namespace zorv {

// The exercise name is placed between the quotes unescaped.
QString reportCompanyFormula(const QString& exerciseName) {
    return QStringLiteral("Empresa = '") + exerciseName + u'\'';
}

QString reportRangeSubtitle(const QString& fromDate, const QString& toDate,
                            const QString& fromAccount, const QString& toAccount) {
    return QStringLiteral("Subtitulo = 'FECHAS: Desde ") + fromDate + QStringLiteral(" Hasta ") +
           toDate + QStringLiteral("  -  CUENTAS: Desde ") + fromAccount +
           QStringLiteral(" Hasta ") + toAccount + u'\'';
}

// A '/' is added only to a non-empty folder without one, so an empty folder yields the bare
// template name.
QString templatePathOf(const ReportHandOff& handOff, const ExerciseContext& context) {
    QString folder = handOff.folder == TemplateFolder::DataRoot
                         ? context.dataDirectory()
                         : context.paths().programDirectory();
    if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
    return folder + handOff.templateFile;
}

WorkTableBuild::WorkTableBuild(jet::Database& scratch, Progress& progress)
    : m_scratch(scratch)
    , m_progress(progress) {}

// A fill that threw after write() leaves the transaction open, and this rolls it back.
WorkTableBuild::~WorkTableBuild() {
    if (m_writing) finish(false);
}

void WorkTableBuild::recreate(const std::string& table, const std::string& createSql) {
    dropWorkTable(m_scratch, table);
    m_scratch.execute(createSql);
}

// A second call returns early, so the fill never nests transactions.
void WorkTableBuild::write() {
    if (m_writing) return;
    m_scratch.beginTransaction();
    m_writing = true;
}

void WorkTableBuild::start(qint64 total, const QString& label) {
    m_progress.start(total, label);
}

// Once stopped, the build stays stopped, and later steps return false too.
bool WorkTableBuild::step(qint64 done) {
    if (!m_progress.step(done)) m_stopped = true;
    return !m_stopped;
}

ReportOutcome WorkTableBuild::nothing(const QString& message, Icon icon) {
    m_nothing = message;
    m_nothingIcon = icon;
    return ReportOutcome::Nothing;
}

ReportOutcome WorkTableBuild::declined() {
    return ReportOutcome::Cancelled;
}

// m_writing is cleared first, so the destructor does not end the transaction twice.
void WorkTableBuild::finish(bool succeeded) {
    if (!m_writing) return;
    m_writing = false;
    if (succeeded) {
        m_scratch.commit();
        return;
    }
    try {
        m_scratch.rollback();
    } catch (const jet::Error&) { // the failure being handled already ended the transaction
    }
}

ReportOutcome buildWorkTable(jet::Database& scratch, Interaction& ui, Progress& progress,
                             const std::function<ReportOutcome(WorkTableBuild&)>& fill,
                             RetryRule::Clock clock) {
    std::optional<QString> nothing;
    Icon icon = Icon::Information;
    ReportOutcome outcome = ReportOutcome::Failed;
    try {
        outcome = RetryRule(ui, std::move(clock)).run([&] {
            WorkTableBuild build(scratch, progress);
            // If fill throws, the build's destructor rolls the attempt back before the retry rule
            // decides whether to try again.
            const ReportOutcome filled = fill(build); // a throw rolls the attempt back
            // The commit also happens when step() stopped the build, so rows written before the
            // stop are kept.
            build.finish(true);
            // The message is copied out of the attempt and shown only after the loop ends and
            // progress is finished, so it appears once.
            nothing = build.nothingMessage();
            icon = build.nothingIcon();
            return build.stopped() ? ReportOutcome::Cancelled : filled;
        });
    } catch (const RetryCancelled&) {
        // Declining the retry question ends the build as Failed.
        outcome = ReportOutcome::Failed;
    } catch (...) {
        // Any other exception finishes the progress before it propagates.
        progress.finish();
        throw;
    }
    progress.finish();
    if (nothing) ui.message(*nothing, icon);
    return outcome;
}

} // namespace zorv
