// The exercise files: the rules, questions and messages of each operation. The file work
// itself (backup copies, atomic moves) is database_files.cpp's.
#include "core/manager/exercise_manager.h"

#include "core/db/exercise_schema.h"
#include "core/exercise/exercise_context.h"
#include "core/manager/database_files.h"
#include "core/manager/exercise_repair.h"
#include "jet/database.h"
#include "jet/error.h"
#include "jet/presence_lock.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include <exception>
#include <memory>

namespace zorv {

namespace {

// Counted in UTF-16 code units of the name as given, before any trimming.
constexpr qsizetype kMaxNameLength = 50;

// QFile::encodeName gives the bytes the local file system uses for this path, which the jet calls
// and the file operations take as std::string.
std::string native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString describe(const jet::Error& e) {
    return QString::fromStdString(e.description());
}

// An exclusive presence lock on the database at `path`, or nothing when someone (this
// process too) has it open. Other failures throw jet::Error.
std::unique_ptr<jet::PresenceLock> lockUnused(const QString& path) {
    try {
        return jet::PresenceLock::exclusive(native(path));
    } catch (const jet::Error& e) {
        // Only a file-in-use error means someone has the file open; any other engine error
        // propagates. The lock lasts as long as the returned pointer does.
        if (e.number() == jet::kErrFileInUse) return nullptr;
        throw;
    }
}

// Whether anyone has the database open; when that cannot be told, it counts as in use.
bool inUse(const QString& path) {
    try {
        return jet::isDatabaseInUse(native(path));
    } catch (const jet::Error&) {
        // Counting an unreadable state as in use means such a file is refused rather than changed
        // while someone may have it open.
        return true;
    }
}

bool isLockedError(const jet::Error& e) {
    return e.number() == jet::kErrFileInUse || e.number() == jet::kErrTableLocked ||
           e.number() == jet::kErrCouldNotLock;
}

// Removes a half-made file; what remains after a failure is reported already.
void discard(const QString& path) {
    // Errors are swallowed because the caller has already decided what to report; a leftover part
    // file stays out of list() because its name starts with a dot.
    try {
        removeDatabase(native(path));
    } catch (const jet::Error&) {
    }
}

// "<name>.mdb" in any case; not a hidden file (the program's own temporary files are), nor
// a backup copy an earlier version kept beside the exercise ("<name>.bak.mdb", ".bak2.mdb").
bool isExerciseFileName(const QString& fileName) {
    static const QRegularExpression backupCopy(QStringLiteral("\\.bak\\d*\\.mdb$"),
                                               QRegularExpression::CaseInsensitiveOption);
    // For example "Ventas.MDB" is listed, while "Ventas.bak2.mdb" and ".Ventas.nuevo" are not; the
    // length test needs at least one character before ".mdb".
    return fileName.size() > 4 && !fileName.startsWith(u'.') &&
           fileName.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive) &&
           !backupCopy.match(fileName).hasMatch();
}

QString existsText(const QString& name) {
    return QStringLiteral("Ya existe un ejercicio con el nombre ") + name;
}

QString copyInUseText() {
    return QStringLiteral("No se puede copiar el plan de cuentas porque el archivo esta en uso. "
                          "Debe cerrar todas las ejecuciones de Zorv Contable y Zorv Gestion "
                          "para realizar el proceso");
}

QString missingText(const QString& name) {
    return QStringLiteral("No existe el ejercicio ") + name;
}

} // namespace

RepairFunction exerciseRepair(const QString& password) {
    // The password is captured by value, so the function keeps its own copy of the string.
    return [password](const QString& path) {
        const jet::RepairReport report = repairExercise(path, password);
        return RepairNote(QString::fromStdString(report.summary), remainingProblems(report));
    };
}

ExerciseManager::ExerciseManager(ManagerOptions options, Interaction& ui)
    : m_options(std::move(options))
    , m_ui(ui) {
    // A repair function given in the options is kept; only when none is given does the manager use
    // repairExercise with its own password.
    if (!m_options.repair) m_options.repair = exerciseRepair(m_options.password);
}

QString ExerciseManager::exerciseFolder() const {
    return m_options.dataDirectory + QStringLiteral("/Archivos");
}

QString ExerciseManager::templatePath() const {
    return m_options.dataDirectory + QStringLiteral("/Template.mdb");
}

QString ExerciseManager::databasePath(const QString& name) const {
    return exerciseFilePath(exerciseFolder(), name);
}

QStringList ExerciseManager::list() const {
    // The folder is created when missing, so an empty list also leaves it ready for add().
    QDir().mkpath(exerciseFolder());
    m_ui.setBusy(true);
    QStringList names;
    QDirIterator files(exerciseFolder(), QDir::Files);
    while (files.hasNext()) {
        const QString fileName = files.nextFileInfo().fileName();
        // chopped(4) drops the extension in whatever case it was written, so "Ventas.MDB" is
        // listed as "Ventas".
        if (isExerciseFileName(fileName)) names << fileName.chopped(4);
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        // Names sort ignoring case, with a case-sensitive tie-break that fixes the order: "ABC"
        // comes before "abc", and both come before "abd".
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    m_ui.setBusy(false);
    return names;
}

std::optional<QString> ExerciseManager::validateName(const QString& name) {
    // The checks run in this order, so a name made only of spaces gets the spaces message, not the
    // missing-name one.
    if (name.contains(u' ')) return QStringLiteral("No puede ingresar espacios");
    for (const QChar c : {u'\\', u'/', u'&'})
        if (name.contains(c)) return QStringLiteral("No puede ingresar el caracter (") + c + u')';
    if (name.trimmed().isEmpty())
        return QStringLiteral("Falta ingresar el nombre de la base de datos");
    if (name.size() > kMaxNameLength)
        return QStringLiteral("El nombre no puede tener más de %1 caracteres").arg(kMaxNameLength);
    return std::nullopt;
}

std::optional<QString> ExerciseManager::templateProblem() const {
    if (QFileInfo::exists(templatePath())) return std::nullopt;
    return QStringLiteral("No existe el archivo ") + templatePath() +
           QStringLiteral(" necesario para el correcto funcionamiento del sistema");
}

// The file of a listed exercise; nothing for a name that is not one (or that would reach
// outside the exercise folder).
std::optional<QString> ExerciseManager::fileOf(const QString& name) const {
    const QString trimmed = name.trimmed();
    // Names with a path separator are rejected before any path is built, and isFile() makes a
    // folder with that name count as missing.
    if (trimmed.isEmpty() || trimmed.contains(u'/') || trimmed.contains(u'\\')) return std::nullopt;
    const QString path = databasePath(trimmed);
    return QFileInfo(path).isFile() ? std::optional(path) : std::nullopt;
}

// An exercise whose name equals `name` without regard to case, other than `except`: on a
// shared folder of a system that ignores case both would be one file.
std::optional<QString> ExerciseManager::otherExerciseNamed(const QString& name,
                                                           const QString& except) const {
    // Each call lists the folder again and returns the existing spelling, so the message names the
    // file as it is stored.
    for (const QString& existing : list())
        if (existing != except && existing.compare(name, Qt::CaseInsensitive) == 0) return existing;
    return std::nullopt;
}

ManagerOutcome ExerciseManager::refuse(const QString& text, Icon icon) {
    // Busy is cleared before the message, so the dialog does not appear under a busy cursor;
    // Refused and Failed let the caller tell a broken rule from an error.
    m_ui.setBusy(false);
    m_ui.message(text, icon);
    return ManagerOutcome::Refused;
}

ManagerOutcome ExerciseManager::fail(const QString& text) {
    m_ui.setBusy(false);
    m_ui.message(text, Icon::Error);
    return ManagerOutcome::Failed;
}

ManagerOutcome ExerciseManager::add(const QString& name) {
    // The template is checked before the name, since no exercise can be added without it.
    if (const auto problem = templateProblem()) return refuse(*problem, Icon::Information);
    if (const auto problem = validateName(name)) return refuse(*problem);
    const QString trimmed = name.trimmed();
    // This case-insensitive check comes before any file work; the move below still refuses an
    // existing target if one appears meanwhile.
    if (const auto existing = otherExerciseNamed(trimmed)) return refuse(existsText(*existing));
    const QString target = exerciseFolder() + u'/' + trimmed + QStringLiteral(".mdb");
    // The part file starts with a dot and does not end in .mdb, so list() never shows it while it
    // is being copied.
    const QString part =
        exerciseFolder() + QStringLiteral("/.") + trimmed + QStringLiteral(".nuevo");
    try {
        // The exclusive lock on the target is held through both the copy and the move, and is
        // released when the try block ends.
        const auto lock = lockUnused(target);
        if (!lock) return refuse(inUseText(trimmed));
        m_ui.setBusy(true);
        copyDatabase(native(templatePath()), m_options.password.toStdString(), native(part));
        // The move does not replace: an exercise that appeared under this name meanwhile raises
        // kErrDatabaseExists, which is reported as already existing.
        moveDatabase(native(part), native(target), false);
    } catch (const jet::Error& e) {
        discard(part);
        if (e.number() == jet::kErrDatabaseExists) return refuse(existsText(trimmed));
        return fail(QStringLiteral("No se pudo crear el ejercicio ") + trimmed +
                    QStringLiteral(": ") + describe(e));
    }
    m_ui.setBusy(false);
    return ManagerOutcome::Done;
}

ManagerOutcome ExerciseManager::inherit(const QString& source, const QString& newName) {
    // Source and target are compared as full paths before anything else is checked.
    if (databasePath(source) == databasePath(newName))
        return refuse(QStringLiteral("La base de origen no puede ser igual que la base de destino"),
                      Icon::Information);
    if (!fileOf(source)) return refuse(missingText(source.trimmed()));
    if (const auto problem = validateName(newName)) return refuse(*problem);
    // Unlike add(), an existing target is allowed: it is expected to be the empty exercise just
    // created, and the final move replaces it.
    if (inUse(databasePath(newName))) return refuse(copyInUseText());
    return copyCleanedInto(source, newName.trimmed());
}

// The source is copied to a hidden file beside the target, its entries removed there, and
// only then moved over the target.
ManagerOutcome ExerciseManager::copyCleanedInto(const QString& source, const QString& newName) {
    const QString part =
        exerciseFolder() + QStringLiteral("/.") + newName + QStringLiteral(".nuevo");
    m_ui.setBusy(true);
    try {
        copyDatabase(native(databasePath(source)), m_options.password.toStdString(), native(part));
    } catch (const jet::Error& e) {
        discard(part);
        // Lock errors on the source mean another program holds it, so the user is told to close
        // those programs; other errors show their number and text.
        if (isLockedError(e)) return refuse(copyInUseText());
        return fail(QString::number(e.number()) + u'-' + describe(e));
    }
    m_ui.setBusy(false);
    // This message appears once the copy exists, before its entries are removed.
    m_ui.message(QStringLiteral("La nueva base de datos ya heredo el plan de: \n") +
                     source.toUpper(),
                 Icon::Information, QStringLiteral("Heredando plan de Cuentas..."));
    // A failed cleaning also removes the target exercise, unless someone has it open.
    if (!removeEntries(part)) return discardNewExercise(newName, part);
    const QString target = databasePath(newName);
    try {
        const auto lock = lockUnused(target);
        if (!lock) {
            discard(part);
            return refuse(inUseText(newName));
        }
        // replace is true here because the target already holds the exercise being filled.
        moveDatabase(native(part), native(target), true);
    } catch (const jet::Error& e) {
        discard(part);
        return fail(QString::number(e.number()) + u'-' + describe(e));
    }
    return ManagerOutcome::Done;
}

// A failed cleaning leaves no new exercise behind: neither the half-cleaned copy nor the
// empty exercise it was meant to fill (unless someone has that open meanwhile).
ManagerOutcome ExerciseManager::discardNewExercise(const QString& newName, const QString& part) {
    discard(part);
    const QString target = databasePath(newName);
    try {
        // The target is removed only when the exclusive lock is obtained; any error is ignored,
        // since the warning below is shown either way.
        if (const auto lock = lockUnused(target)) removeDatabase(native(target));
    } catch (const jet::Error&) {
    }
    m_ui.message(QStringLiteral("Se produjo un error al copiar el ejercicio"), Icon::Warning);
    return ManagerOutcome::Failed;
}

bool ExerciseManager::removeEntries(const QString& path) {
    // Entries and their lines are deleted and Numeros.Asiento is set to 0; the other tables of the
    // copy are left as they are.
    static const char* const statements[] = {
        "DELETE * FROM Asientos", "DELETE * FROM Asientos_Items", "UPDATE Numeros SET Asiento = 0"};
    std::optional<jet::Error> lastError;
    try {
        auto db = jet::Database::open(native(path), {.password = m_options.password.toStdString()});
        for (const char* sql : statements) {
            try {
                db->execute(sql);
            } catch (const jet::Error& e) {
                // Every statement runs even after one fails, and only the last error is kept: if
                // both deletes fail, the Asientos_Items error is the one shown.
                lastError = e;
            }
        }
    } catch (const jet::Error& e) {
        lastError = e;
    }
    if (!lastError) return true;
    m_ui.setBusy(false);
    m_ui.message(QString::number(lastError->number()) + u'-' + describe(*lastError), Icon::Warning);
    return false;
}

ManagerOutcome ExerciseManager::remove(const QString& name) {
    const auto path = fileOf(name);
    if (!path) return refuse(missingText(name.trimmed()));
    // In use is checked before asking, and again through the lock after both answers, since the
    // file may be opened while the questions are shown.
    if (inUse(*path)) return refuse(inUseText(name.trimmed()));
    if (m_ui.ask(QStringLiteral("¿ Desea eliminar la base de datos ") + name + QStringLiteral(" ?"),
                 Buttons::YesNo, Icon::Question) != Answer::Yes)
        return ManagerOutcome::Declined;
    // Any answer other than Yes, to either question, leaves the file untouched.
    if (m_ui.ask(
            QStringLiteral("¿ ESTA REALMENTE SEGURO ? Perderá toda la información de ese archivo!"),
            Buttons::YesNo, Icon::Question) != Answer::Yes)
        return ManagerOutcome::Declined;
    try {
        const auto lock = lockUnused(*path);
        if (!lock) return refuse(inUseText(name.trimmed()));
        removeDatabase(native(*path));
    } catch (const jet::Error& e) {
        return fail(QStringLiteral("No se pudo eliminar el ejercicio ") + name.trimmed() +
                    QStringLiteral(": ") + describe(e));
    }
    return ManagerOutcome::Done;
}

ManagerOutcome ExerciseManager::rename(const QString& oldName, const QString& newName) {
    const auto from = fileOf(oldName);
    if (!from) return refuse(missingText(oldName.trimmed()));
    if (const auto problem = validateName(newName)) return refuse(*problem);
    const QString to = exerciseFolder() + u'/' + newName.trimmed() + QStringLiteral(".mdb");
    // Identical trimmed names need no file work; a change of case alone passes the next check
    // because the old name is excluded from it.
    if (oldName.trimmed() == newName.trimmed()) return ManagerOutcome::Done; // nothing to change
    if (const auto other = otherExerciseNamed(newName.trimmed(), oldName.trimmed()))
        return refuse(existsText(*other));
    try {
        // The source is locked before the target, and both locks are held until the move has
        // finished.
        const auto fromLock = lockUnused(*from);
        if (!fromLock) return refuse(inUseText(oldName.trimmed()));
        const auto toLock = lockUnused(to);
        if (!toLock) return refuse(inUseText(newName.trimmed()));
        moveDatabase(native(*from), native(to), false);
    } catch (const jet::Error& e) {
        if (e.number() == jet::kErrDatabaseExists) return refuse(existsText(newName.trimmed()));
        return fail(QStringLiteral("No se pudo cambiar el nombre del ejercicio ") +
                    oldName.trimmed() + QStringLiteral(": ") + describe(e));
    }
    return ManagerOutcome::Done;
}

ManagerOutcome ExerciseManager::repair(const QString& name) {
    const QString failedTitle = QStringLiteral("Imposible reparar la base de datos");
    const auto path = fileOf(name);
    if (!path) return refuse(missingText(name.trimmed()));
    if (m_ui.ask(QStringLiteral("¿ Reparar la base de datos ?"), Buttons::YesNo, Icon::Question) !=
        Answer::Yes)
        return ManagerOutcome::Declined;
    // The question comes before the in-use check, so a file opened while it was shown is still
    // caught.
    if (inUse(*path)) return refuse(inUseText(name.trimmed()));
    m_ui.setBusy(true);
    RepairNote note;
    try {
        note = m_options.repair(*path);
    } catch (const std::exception& e) { // jet::Error, or a failure of the file system
        m_ui.setBusy(false);
        m_ui.message(QString::fromUtf8(e.what()), Icon::Error, failedTitle);
        return ManagerOutcome::Failed;
    }
    m_ui.setBusy(false);
    const QString repaired = QStringLiteral("Base de datos reparada");
    m_ui.message(note.summary.isEmpty() ? repaired : repaired + u'\n' + note.summary,
                 Icon::Information);
    // The review is offered only when problems remain and the options supply a way to show it.
    if (!note.problems.empty() && m_options.showBookReview)
        m_options.showBookReview(
            {QStringLiteral("la reparación de ") + name.trimmed(), std::move(note.problems)});
    return ManagerOutcome::Done;
}

QString ExerciseManager::chooseRequiredText() {
    return QStringLiteral("Debe seleccionar una base de datos");
}

QString ExerciseManager::inheritQuestionText() {
    return QStringLiteral("¿Desea heredar el plan de cuentas de algun ejercicio anterior?");
}

QString ExerciseManager::inheritInstructionText() {
    return QStringLiteral("A continuacion seleccione el ejercicio del cual tomar el plan de "
                          "cuentas y haga clic en ACEPTAR");
}

// Used by add, remove, rename and the final step of inheriting, each time a file turns out to be
// open.
QString ExerciseManager::inUseText(const QString& name) {
    return QStringLiteral("El ejercicio ") + name +
           QStringLiteral(" está en uso; ciérrelo en todas las computadoras e intente nuevamente");
}

} // namespace zorv
