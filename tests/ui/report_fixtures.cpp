// The ledger exercise of the report window tests.
#include "ui/report_fixtures.h"

#include "jet/database.h"
#include "support/sql_script.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace zorv::test {

namespace {

// Copies every template matching either extension spelling from the source tree into the data
// directory. QFile::copy does not overwrite a file that already exists.
void copyTemplates(const QString& to) {
    const QDir from(QStringLiteral(ZORV_SOURCE_DIR "/templates"));
    for (const QString& name : from.entryList({QStringLiteral("*.Rpt"), QStringLiteral("*.rpt")}))
        QFile::copy(from.filePath(name), to + u'/' + name);
}

} // namespace

// The order matters. The exercise file and templates come first, then the Temporal folder for the
// scratch database. The context is pointed at the directory and the exercise before both databases
// are opened. The period is set to the first quarter of 2024, and the seed script runs last, into
// the opened exercise.
LedgerExercise::LedgerExercise(const char* seed)
    : m_context(AppPaths(m_data.path())) {
    m_data.addExercise(QStringLiteral("Empresa"));
    copyTemplates(m_data.path());
    QDir(m_data.path()).mkpath(QStringLiteral("Temporal"));
    m_context.setDataDirectory(m_data.path());
    m_context.selectExercise(QStringLiteral("Empresa"));
    m_context.setExercise(jet::Database::open(m_context.exercisePath().toStdString(),
                                              {.password = databasePassword().toStdString()}));
    m_context.setScratch(
        jet::Database::open(m_context.scratchPath().toStdString(), {.create = true}));
    m_context.setPeriod(QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024"));
    for (const ScriptEntry& s :
         readScript(std::string(ZORV_SOURCE_DIR "/tests/data/") + seed + "/seed.sql"))
        exercise().execute(s.sql);
}

// Runs pdftotext with layout kept, writing to standard output. It returns empty when the tool
// cannot start, exits with an error or takes more than 30 seconds.
QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace zorv::test
