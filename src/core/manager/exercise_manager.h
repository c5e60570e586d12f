// The exercise files of the exercise folder: list, add (empty or inheriting an existing
// exercise without its entries), rename, delete and repair. The exercise-database window
// and zorv-cli drive it; questions and messages go through the Interaction it is given.
//
// An exercise that any process has open (this one included) is never replaced, renamed or
// deleted, and a name that already belongs to an exercise is refused: both are said to the
// user, never passed over in silence.
#pragma once

#include "core/common/interaction.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zorv {

// The repair of one database file. Returns what the user should know beyond "Base de datos
// reparada" (what was found, the entries moved out, the book check, where the original is
// kept), or nothing; throws jet::Error with the engine's description when the file cannot
// be repaired.
using RepairFunction = std::function<QString(const QString& path)>;

// repairExercise (exercise_repair.h) with `password`; its summary is the note. The original
// is kept in the folder "Reparaciones" beside the exercises, which the list does not show.
RepairFunction exerciseRepair(const QString& password);

struct ManagerOptions {
    QString dataDirectory; // holds Template.mdb and the exercise folder "Archivos"
    QString password;      // of the exercise databases (UserSettings::databasePassword())
    RepairFunction repair; // empty: exerciseRepair(password)
};

enum class ManagerOutcome {
    Done,     // the operation took place (or there was nothing to change)
    Declined, // the user answered No
    Refused,  // a rule refused it (name, file in use, missing template ...); told why
    Failed,   // the file system or the engine failed; told why
};

class ExerciseManager {
public:
    ExerciseManager(ManagerOptions options, Interaction& ui);

    QString exerciseFolder() const; // data directory + "/Archivos"
    QString templatePath() const;   // data directory + "/Template.mdb"
    const QString& password() const { return m_options.password; } // of the exercise files
    // The file of exercise `name`: exercise folder + "/" + name trimmed + ".mdb" (or the
    // file whose extension is written in other case, when only that one exists).
    QString databasePath(const QString& name) const;

    // The exercises: every file of the folder whose name ends in ".mdb" in any case, without
    // its last 4 characters, sorted without regard to case. Hidden files (the program's
    // temporary ones) and backup copies ("<name>.bak.mdb", ".bak2.mdb") are no exercises.
    // Makes the folder first when it is missing. The pointer shows busy meanwhile.
    QStringList list() const;

    // The name dialog's rules, in order; the first broken one's message (warning icon),
    // nothing when the name is acceptable. Names longer than 50 characters are refused too
    // (the dialog's field cannot hold more).
    static std::optional<QString> validateName(const QString& name);
    // The message for a missing Template.mdb (information icon); nothing when it is there.
    std::optional<QString> templateProblem() const;

    // A new exercise `name`, a copy of Template.mdb. Refused when the template is missing,
    // the name breaks a rule or belongs to an exercise already (compared without case).
    ManagerOutcome add(const QString& name);

    // Makes exercise `newName` (the one just added) a copy of exercise `source` without its
    // entries: Asientos and Asientos_Items emptied, Numeros.Asiento = 0. The copy is taken
    // through the backup API, so `source` may be open and in use meanwhile, and is cleaned
    // before it takes `newName`'s place: no exercise ever holds the source's entries. On a
    // failure of the cleaning the new exercise is deleted. Refused when source and target
    // are the same, or when `newName` is open somewhere.
    ManagerOutcome inherit(const QString& source, const QString& newName);

    // EliminarMovimientosNuevaBase: empties the entries of the database at `path`. Each of
    // the three statements runs even when an earlier one failed; on any failure the last
    // error is shown as number + "-" + description (warning) and false returned.
    bool removeEntries(const QString& path);

    // Deletes exercise `name` after two questions (No is the safe answer of both).
    ManagerOutcome remove(const QString& name);
    // Gives exercise `oldName` the name `newName` in one atomic move. The same name changes
    // nothing; a new name that belongs to another exercise is refused.
    ManagerOutcome rename(const QString& oldName, const QString& newName);
    // Repairs exercise `name` after the question "¿ Reparar la base de datos ?".
    ManagerOutcome repair(const QString& name);

    // Texts of the exercise-database window that the window itself shows.
    static QString chooseRequiredText();     // "Debe seleccionar una base de datos"
    static QString inheritQuestionText();    // asked when a new name is accepted
    static QString inheritInstructionText(); // shown before the source is picked
    static QString inUseText(const QString& name);

private:
    ManagerOutcome refuse(const QString& text, Icon icon = Icon::Warning);
    ManagerOutcome fail(const QString& text);
    std::optional<QString> fileOf(const QString& name) const;
    std::optional<QString> otherExerciseNamed(const QString& name,
                                              const QString& except = {}) const;
    ManagerOutcome copyCleanedInto(const QString& source, const QString& newName);
    ManagerOutcome discardNewExercise(const QString& newName, const QString& part);

    ManagerOptions m_options;
    Interaction& m_ui;
};

} // namespace zorv
