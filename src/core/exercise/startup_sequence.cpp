// The steps of opening an exercise, in the order the program has always taken them.
#include "core/exercise/startup_sequence.h"

#include "core/common/formats.h"
#include "core/db/database_file.h"
#include "core/db/options.h"
#include "core/exercise/installed_files.h"
#include "core/manager/database_files.h"
#include "jet/presence_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zorv {

namespace {

std::string nativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString describe(const QString& what, const jet::Error& e) {
    return what + QStringLiteral(": ") + QString::fromStdString(e.description());
}

// An option holding a date, as "dd/mm/yyyy"; any other text as it is (the period check
// refuses it later).
QString periodDate(jet::Database& db, const QString& option) {
    const QString text = readOption(db, option);
    const auto date = parseDate(text.section(u' ', 0, 0));
    return date ? formatDate(*date) : text;
}

} // namespace

StartupSequence::StartupSequence(ExerciseContext& context, Interaction& ui, StartupOptions options)
    : m_context(context)
    , m_ui(ui)
    , m_options(std::move(options)) {}

void StartupSequence::locateDataDirectory() {
    const AppPaths& paths = m_context.paths();
    m_context.setDataDirectory(prepareDataDirectory(paths.basesIni(), paths.programDirectory()));
}

StartupResult StartupSequence::openAtStart(const QString& name) {
    return open(name, true);
}

StartupResult StartupSequence::changeExercise(const QString& name) {
    m_context.setExercise(nullptr);
    return open(name, false);
}

StartupResult StartupSequence::open(const QString& name, bool atStart) {
    StartupResult result;
    m_ui.showWait(QStringLiteral("Abriendo Base de Datos..."));
    m_context.setExercise(nullptr);
    m_context.selectExercise(name);
    makeFolders(result);
    if (atStart)
        recreateScratch(result);
    else
        reopenScratch(result);
    if (!QFileInfo::exists(m_context.exercisePath())) {
        m_ui.hideWait();
        m_ui.message(QStringLiteral("No se pudo ubicar la base de datos ") +
                         m_context.exercisePath(),
                     Icon::Error);
        result.endProgram = true;
        return result;
    }
    if (openExercise(result)) {
        loadPeriod();
        result.preparation =
            prepareExercise(*m_context.exercise(),
                            {m_options.password, m_context.dataDirectory(), m_options.clock}, m_ui);
    }
    m_ui.hideWait();
    if (!atStart) return result;
    if (m_context.exercise()) {
        result.upgrade = upgradeSchema(*m_context.exercise(), m_ui);
        if (result.upgrade->ok() && !result.upgrade->stepsApplied.empty())
            result.bookReview = reviewBook(*m_context.exercise(),
                                           QStringLiteral("la actualización de la estructura de ") +
                                               m_context.exerciseName());
    } else if (result.openError) // what the upgrade would have reported on a missing handle
        m_ui.message(QString::fromStdString(result.openError->description()), Icon::Warning);
    return result;
}

void StartupSequence::makeFolders(StartupResult& result) {
    const AppPaths& paths = m_context.paths();
    for (const QString& folder : {paths.scratchFolder(), paths.archiveFolder()})
        if (!QDir().mkpath(folder))
            result.ignoredErrors << QStringLiteral("No se pudo crear la carpeta ") + folder;
}

// A fresh, empty scratch database. Only the last holder may delete it: while another
// running copy of the program has it open (same program directory) it is used as it is.
void StartupSequence::recreateScratch(StartupResult& result) {
    const std::string path = nativePath(m_context.scratchPath());
    m_context.setScratch(nullptr);
    try {
        {
            const auto lock = jet::PresenceLock::exclusive(path);
            removeDatabase(path);
        }
        m_context.setScratch(openScratchDatabase(path, true));
        return;
    } catch (const jet::Error& e) {
        // In use, or made again by another copy since: both are the one to open.
        if (e.number() != jet::kErrFileInUse && e.number() != jet::kErrDatabaseExists)
            result.ignoredErrors << describe(m_context.scratchPath(), e);
    }
    reopenScratch(result);
}

void StartupSequence::reopenScratch(StartupResult& result) {
    const std::string path = nativePath(m_context.scratchPath());
    m_context.setScratch(nullptr);
    try {
        const bool exists = QFileInfo::exists(m_context.scratchPath());
        m_context.setScratch(openScratchDatabase(path, !exists));
    } catch (const jet::Error& e) {
        result.ignoredErrors << describe(m_context.scratchPath(), e);
    }
}

// The exercise database, shared and read-write. A failure (a wrong password, a file held
// locked by another program) is retried under the retry rule until the user cancels.
bool StartupSequence::openExercise(StartupResult& result) {
    const std::string path = nativePath(m_context.exercisePath());
    const jet::OpenOptions options{.password = m_options.password.toStdString()};
    try {
        RetryRule rule(m_ui, m_options.clock);
        m_context.setExercise(rule.run([&] { return jet::Database::open(path, options); }));
        return true;
    } catch (const RetryCancelled& cancelled) {
        result.openError = cancelled.error;
        m_context.setPeriod({}, {});
        m_context.setCompanionDirectory({});
        return false;
    }
}

void StartupSequence::loadPeriod() {
    jet::Database& db = *m_context.exercise();
    m_context.setPeriod(periodDate(db, QStringLiteral("EjerFecha1")),
                        periodDate(db, QStringLiteral("EjerFecha2")));
    m_context.setCompanionDirectory(readOption(db, QStringLiteral("ZorvPath")));
}

} // namespace zorv
