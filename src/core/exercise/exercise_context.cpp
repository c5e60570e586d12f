// The exercise context's paths and the exercise period check.
#include "core/exercise/exercise_context.h"

#include "core/common/formats.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace zorv {

SplitPath splitDatabasePath(const QString& path) {
    const qsizetype separator = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    if (separator < 0) return {QDir::currentPath(), path};
    return {path.left(separator), path.mid(separator + 1)};
}

QString exerciseFilePath(const QString& folder, const QString& name) {
    const QString base = name.trimmed();
    const QString path = folder + u'/' + base + QStringLiteral(".mdb");
    if (QFileInfo::exists(path)) return path;
    // The name as given, the extension in any case: the name the list showed.
    for (const QString& candidate : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (candidate.size() == base.size() + 4 && candidate.startsWith(base) &&
            candidate.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
            return folder + u'/' + candidate;
    return path;
}

ExerciseContext::ExerciseContext(AppPaths paths)
    : m_paths(std::move(paths)) {}

ExerciseContext::~ExerciseContext() = default;

QString ExerciseContext::exerciseFolder() const {
    return m_dataDirectory + QStringLiteral("/Archivos");
}

QString ExerciseContext::databasePathOf(const QString& name) const {
    return exerciseFilePath(exerciseFolder(), name);
}

void ExerciseContext::selectExercise(const QString& name) {
    selectDatabase(databasePathOf(name), name.trimmed());
}

void ExerciseContext::selectDatabase(const QString& path, const QString& exerciseName) {
    m_selectedDatabase = path;
    m_exerciseName = exerciseName;
    const SplitPath split = splitDatabasePath(path);
    m_exerciseDirectory = split.directory;
    m_exerciseFileName = split.fileName;
}

QString ExerciseContext::exercisePath() const {
    return m_exerciseDirectory + u'/' + m_exerciseFileName;
}

void ExerciseContext::setPeriod(const QString& firstDate, const QString& lastDate) {
    m_firstDate = firstDate;
    m_lastDate = lastDate;
}

std::optional<QString> exercisePeriodProblem(const QString& firstDate, const QString& lastDate) {
    const auto first = parseDate(firstDate);
    const auto last = parseDate(lastDate);
    if (!first || !last)
        return QStringLiteral("Las fechas definidas para este ejercicio son incorrectas");
    if (*first > *last)
        return QStringLiteral(
            "Las fecha de finalización del ejercicio es anterior a la de inicio.");
    return std::nullopt;
}

bool checkExercisePeriod(const ExerciseContext& context, Interaction& ui) {
    const auto problem = exercisePeriodProblem(context.firstDate(), context.lastDate());
    if (problem) ui.message(*problem, Icon::Information);
    return !problem;
}

} // namespace zorv
