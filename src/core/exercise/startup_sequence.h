// Opening an exercise, at start and on a change of exercise: the wait window, the program's
// folders, the scratch database, the exercise database, its period, its preparation and (at
// start only) its schema upgrade. Fills the ExerciseContext it is given.
#pragma once

#include "core/common/interaction.h"
#include "core/common/retry.h"
#include "core/db/exercise_preparation.h"
#include "core/db/schema_upgrade.h"
#include "core/exercise/exercise_context.h"
#include "jet/error.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace zorv {

struct StartupOptions {
    // The exercise-database password (UserSettings::databasePassword()).
    QString password;
    // The retry rule's clock (tests move it on by hand).
    RetryRule::Clock clock = std::chrono::steady_clock::now;
};

struct StartupResult {
    // True when the exercise file does not exist: the user has been told "No se pudo ubicar
    // la base de datos <path>" and the program must end.
    bool endProgram = false;
    // Failures that the opening passes over (folders, scratch database, options): nothing
    // was shown for them; the caller may log them.
    QStringList ignoredErrors;
    // The exercise database could not be opened (the user cancelled the retry question);
    // the context then has no exercise handle, and nothing was prepared or upgraded.
    std::optional<jet::Error> openError;
    std::optional<PreparationResult> preparation;
    std::optional<UpgradeResult> upgrade; // at start only
};

class StartupSequence {
public:
    StartupSequence(ExerciseContext& context, Interaction& ui, StartupOptions options);

    // Reads the data directory from Bases.ini in the program directory (creating the file
    // when missing) into the context, after copying the shipped Template.mdb and report
    // templates that the data directory or the program directory lack (first use).
    void locateDataDirectory();

    // Opens exercise `name` (the picker's trimmed entry) at start:
    //  1. shows the wait window "Abriendo Base de Datos...";
    //  2. selects the exercise in the context (path split into folder and file name);
    //  3. makes the folders Temporal and Archivos of the program directory;
    //  4. recreates the scratch database empty, without a password, and keeps it open
    //     shared; when another running copy of the program has it open, opens that one;
    //  5. when the exercise file is missing: closes the wait window, shows the error and
    //     returns endProgram;
    //  6. opens the exercise database with the password, under the retry rule;
    //  7. loads the period (EjerFecha1, EjerFecha2 as "dd/mm/yyyy") and ZorvPath;
    //  8. prepares the exercise, closes the wait window, and upgrades its schema. When the
    //     exercise could not be opened, the engine's description is shown (warning) in the
    //     upgrade's place, and the caller goes on to the main window all the same.
    // Steps 3, 4 and 7 never stop the opening; their failures are in ignoredErrors.
    StartupResult openAtStart(const QString& name);

    // Closes the open exercise and opens exercise `name` in its place: as openAtStart, but
    // the scratch database is reopened as it is (its work tables kept) and the schema is
    // not upgraded.
    StartupResult changeExercise(const QString& name);

private:
    StartupResult open(const QString& name, bool atStart);
    void makeFolders(StartupResult& result);
    void recreateScratch(StartupResult& result);
    void reopenScratch(StartupResult& result);
    bool openExercise(StartupResult& result);
    void loadPeriod();

    ExerciseContext& m_context;
    Interaction& m_ui;
    StartupOptions m_options;
};

} // namespace zorv
