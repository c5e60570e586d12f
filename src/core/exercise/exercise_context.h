// The exercise context: what every part of the program needs to know about the open
// exercise (paths, name, period, the open database handles). One object, made at start and
// passed to whoever needs it; StartupSequence fills it.
#pragma once

#include "core/common/interaction.h"
#include "core/common/picker_texts.h"
#include "core/exercise/app_paths.h"
#include "jet/database.h"

#include <QString>

#include <memory>
#include <optional>

namespace zorv {

// A database path split at its last "\" or "/": the folder without the separator, and the
// file name. A path without any separator is a file in the process's current folder.
struct SplitPath {
    QString directory;
    QString fileName;
};
SplitPath splitDatabasePath(const QString& path);

// The file of exercise `name` in `folder`: folder + "/" + name trimmed + ".mdb", or, when
// only a file with the extension in other case exists ("Empresa.MDB"), that one.
QString exerciseFilePath(const QString& folder, const QString& name);

class ExerciseContext {
public:
    explicit ExerciseContext(AppPaths paths);
    ~ExerciseContext();
    ExerciseContext(const ExerciseContext&) = delete;
    ExerciseContext& operator=(const ExerciseContext&) = delete;

    const AppPaths& paths() const { return m_paths; }

    // The data directory of Bases.ini; the exercise folder is its "Archivos".
    const QString& dataDirectory() const { return m_dataDirectory; }
    void setDataDirectory(const QString& folder) { m_dataDirectory = folder; }
    QString exerciseFolder() const;
    // The file of exercise `name` in the exercise folder (exerciseFilePath).
    QString databasePathOf(const QString& name) const;

    // The picker's choice: sets the selected database to the file of `name`, the exercise
    // name to `name` trimmed, and the directory and file name from the split rule.
    void selectExercise(const QString& name);
    // The same from a full path, for callers that hold one (the name is left as given).
    void selectDatabase(const QString& path, const QString& exerciseName);
    const QString& selectedDatabase() const { return m_selectedDatabase; }
    const QString& exerciseDirectory() const { return m_exerciseDirectory; }
    const QString& exerciseFileName() const { return m_exerciseFileName; }
    // exercise directory + "/" + exercise file name: the file that is opened.
    QString exercisePath() const;
    const QString& exerciseName() const { return m_exerciseName; }

    QString scratchPath() const { return m_paths.scratchDatabase(); }
    // The open handles; null when not open (or when opening failed).
    jet::Database* scratch() const { return m_scratch.get(); }
    jet::Database* exercise() const { return m_exercise.get(); }
    void setScratch(std::unique_ptr<jet::Database> db) { m_scratch = std::move(db); }
    void setExercise(std::unique_ptr<jet::Database> db) { m_exercise = std::move(db); }

    // The exercise period, "dd/mm/yyyy" texts (empty when the option is empty), and the
    // companion program's folder (option ZorvPath).
    const QString& firstDate() const { return m_firstDate; }
    const QString& lastDate() const { return m_lastDate; }
    const QString& companionDirectory() const { return m_companionDirectory; }
    void setPeriod(const QString& firstDate, const QString& lastDate);
    void setCompanionDirectory(const QString& folder) { m_companionDirectory = folder; }

    // The texts that carry the input and output of the modal pickers.
    PickerTexts& pickerTexts() { return m_pickerTexts; }

private:
    AppPaths m_paths;
    QString m_dataDirectory;
    QString m_selectedDatabase;
    QString m_exerciseDirectory;
    QString m_exerciseFileName;
    QString m_exerciseName;
    std::unique_ptr<jet::Database> m_scratch;
    std::unique_ptr<jet::Database> m_exercise;
    QString m_firstDate;
    QString m_lastDate;
    QString m_companionDirectory;
    PickerTexts m_pickerTexts;
};

// What is wrong with an exercise period, as the user is told before the entry editor
// opens: "Las fechas definidas para este ejercicio son incorrectas" when either date is not
// a valid "dd/mm/yyyy" date, "Las fecha de finalización del ejercicio es anterior a la de
// inicio." when the first is later than the last; nothing when the period is right.
std::optional<QString> exercisePeriodProblem(const QString& firstDate, const QString& lastDate);

// The check before the entry editor: shows the problem, if any, with an information icon
// and returns false (the caller then opens the Options window); true when the period is
// right.
bool checkExercisePeriod(const ExerciseContext& context, Interaction& ui);

} // namespace zorv
