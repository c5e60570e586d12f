// Repair of a database: a private copy checked for damage, rewritten clean or salvaged into a
// fresh file, its values and entries checked, and the result put in the original's place
// with the original kept aside.
#include "jet/repair.h"

#include "jet/atomic_file.h"
#include "jet/database.h"
#include "jet/error.h"
#include "jet/file_mark.h"
#include "jet/password.h"
#include "jet/presence_lock.h"
#include "jet/repair_entries.h"
#include "jet/repair_files.h"
#include "jet/repair_salvage.h"
#include "jet/repair_summary.h"
#include "jet/repair_values.h"
#include "jet/sqlite_error.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>
#include <unistd.h>

namespace jet {
namespace {

namespace fs = std::filesystem;

// Scratch files are the repair's own until the result is put in place.
constexpr mode_t kPrivateMode = 0600;

std::string nameOf(const std::string& path) {
    return fs::path(path).filename().string();
}

std::unique_ptr<PresenceLock> keepOthersOut(const std::string& path) {
    try {
        return PresenceLock::exclusive(path);
    } catch (const Error& e) {
        if (e.number() != kErrFileInUse) throw;
        throw Error(kErrFileInUse, "No se puede reparar '" + nameOf(path) +
                                       "' porque está abierta en este u otro puesto. Ciérrela "
                                       "en todos los puestos e inténtelo de nuevo.");
    }
}

// Our mark in the header, or, where damage reached the header, our password table.
bool markedAsOurs(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    const char* sql = "SELECT (SELECT application_id FROM pragma_application_id) = ?1 OR EXISTS "
                      "(SELECT 1 FROM sqlite_schema WHERE name = 'zorv_meta')";
    bool ours = false;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_int(statement, 1, kApplicationId);
        ours = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) == 1;
    }
    sqlite3_finalize(statement);
    return ours;
}

// The damaged file's verifier must accept the password: a repair reads every row. Damage
// that altered the verifier looks like a wrong password, so the refusal of a damaged file
// says so.
void checkRepairPassword(const std::string& work, const std::string& password,
                         const std::string& path, bool sound) {
    RawConnection db = openRawDatabase(work, true);
    if (sqlite3_exec(db.get(), "SELECT 1 FROM sqlite_schema LIMIT 1", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        raise(kErrNotDatabase, path);
    // An empty file or another program's database has no verifier either: it is not ours,
    // whatever the password.
    if (!markedAsOurs(db.get())) raise(kErrNotDatabase, path);
    bool matches = false;
    try {
        matches = checkPassword(db.get(), password);
    } catch (const Error&) {
        throw Error(kErrNotDatabase, "No se puede comprobar la contraseña de '" + nameOf(path) +
                                         "': el daño alcanzó la parte del archivo que la "
                                         "guarda, y sin ella no se puede reparar.");
    }
    if (matches) return;
    if (sound) raise(kErrWrongPassword);
    throw Error(kErrWrongPassword, describeError(kErrWrongPassword) +
                                       " Si es la correcta, el daño del archivo puede haber "
                                       "alcanzado la parte que guarda la contraseña.");
}

// integrity_check on a connection that must parse the whole schema; any failure is damage.
bool isSound(const std::string& path) {
    RawConnection db = openRawDatabase(path, false);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check", -1, &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    int rows = 0;
    bool ok = false;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement, 0);
        ok = ++rows == 1 && text && std::string(reinterpret_cast<const char*>(text)) == "ok";
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE && ok;
}

void rewriteClean(const std::string& source, const std::string& destination) {
    RawConnection db = openRawDatabase(source, false);
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db.get(), "VACUUM INTO ?1", -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, destination.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) raiseSqlite(db.get(), rc);
}

SalvageResult salvageInto(const std::string& damaged, const std::string& destination,
                          const std::string& password, const RepairOptions& options) {
    // The layer makes its fresh files itself; the name stays the repair's own meanwhile.
    ::unlink(destination.c_str());
    auto fresh = Database::open(destination, {.password = password, .create = true});
    return salvageDatabase(damaged, *fresh, options.schema);
}

void addAll(std::vector<std::int64_t>& to, const std::set<std::int64_t>& numbers) {
    to.insert(to.end(), numbers.begin(), numbers.end());
}

// Entries whose rows had values cleared, and not already broken otherwise.
std::set<std::int64_t> spoiledEntries(sqlite3* db, const ValueCleaning& cleaning,
                                      const EntryFindings& found) {
    std::set<std::int64_t> spoiled;
    for (const auto& [table, rowids] : cleaning.clearedRows)
        for (std::int64_t n : entriesOfRows(db, table, rowids))
            spoiled.insert(n);
    for (const auto* list : {&found.lost, &found.unbalanced})
        for (std::int64_t n : *list)
            spoiled.erase(n);
    return spoiled;
}

// Values, then entries: what cannot be kept whole leaves the journal.
void checkValuesAndEntries(const std::string& path, bool damaged, RepairReport& report) {
    RawConnection db = openRawDatabase(path, false);
    execRaw(db.get(), "PRAGMA journal_mode = DELETE");
    const ValueCleaning cleaning = cleanValues(db.get());
    if (!isSound(path)) raise(kErrNotDatabase, path);
    report.valuesCleared = cleaning.valuesCleared;
    report.rowsDropped = cleaning.rowsDropped;
    const EntryFindings found = findBrokenEntries(db.get(), damaged);
    const std::set<std::int64_t> spoiled = spoiledEntries(db.get(), cleaning, found);
    const std::set<std::int64_t> lost(found.lost.begin(), found.lost.end());
    const std::set<std::int64_t> unbalanced(found.unbalanced.begin(), found.unbalanced.end());
    if (!lost.empty() || found.linesWithoutNumber > 0)
        setEntriesAside(db.get(), lost, "asiento perdido por el daño", true);
    if (!unbalanced.empty()) setEntriesAside(db.get(), unbalanced, "el Debe difiere del Haber");
    if (!spoiled.empty()) setEntriesAside(db.get(), spoiled, "datos dañados");
    keepCounterAhead(db.get());
    report.entriesLost = found.lost;
    report.entriesUnbalanced = found.unbalanced;
    addAll(report.entriesIncomplete, spoiled);
    report.linesWithoutNumber = found.linesWithoutNumber;
    report.entriesVanished = found.vanished;
}

std::vector<BookFinding> runBookCheck(const std::string& path, const std::string& password,
                                      const RepairOptions& options) {
    auto exercise = Database::open(path, {.password = password});
    if (options.mendBook) options.mendBook(*exercise);
    return options.bookCheck(*exercise);
}

// The book check on the result: entries it names leave the journal too, then it runs again
// for what is left to say.
void checkBook(const std::string& path, const std::string& password, const RepairOptions& options,
               RepairReport& report) {
    if (!options.bookCheck) return;
    std::set<std::int64_t> named;
    for (const BookFinding& finding : runBookCheck(path, password, options))
        if (finding.entry > 0) named.insert(finding.entry);
    if (!named.empty()) {
        RawConnection db = openRawDatabase(path, false);
        setEntriesAside(db.get(), named, "la revisión del libro lo rechazó");
        addAll(report.entriesIncomplete, named);
        std::sort(report.entriesIncomplete.begin(), report.entriesIncomplete.end());
    }
    report.bookFindings = runBookCheck(path, password, options);
    report.bookChecked = true;
    // The check's connection put the file in its own journal mode; the result stays whole.
    RawConnection db = openRawDatabase(path, false);
    execRaw(db.get(), "PRAGMA journal_mode = DELETE");
}

void step(const RepairOptions& options, std::string_view name) {
    if (options.afterStep) options.afterStep(name);
}

struct stat statusOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) raiseFileError(errno, path);
    return info;
}

} // namespace

RepairReport repairDatabase(const std::string& path, const std::string& password,
                            const RepairOptions& options) {
    if (!fs::exists(path)) raise(kErrCannotOpen, path);
    requireRegularTarget(path);
    const auto lock = keepOthersOut(path);
    const struct stat original = statusOf(path);

    AtomicFile work(path);
    work.setMode(kPrivateMode);
    work.handOver();
    copyWithCompanions(path, work.path());
    step(options, "copiada");
    const bool sound = isSound(work.path());
    checkRepairPassword(work.path(), password, path, sound);

    AtomicFile result(path);
    result.setMode(kPrivateMode);
    result.handOver();
    std::optional<SalvageResult> salvage;
    if (sound)
        rewriteClean(work.path(), result.path());
    else
        salvage = salvageInto(work.path(), result.path(), password, options);
    RepairReport report;
    checkValuesAndEntries(result.path(), !sound, report);
    checkBook(result.path(), password, options, report);
    report.damaged = salvage || report.valuesCleared > 0 || report.rowsDropped > 0 ||
                     !report.entriesLost.empty() || !report.entriesUnbalanced.empty() ||
                     !report.entriesIncomplete.empty() || report.linesWithoutNumber > 0;
    result.setMode(original.st_mode);
    result.setOwner(original.st_uid, original.st_gid);
    step(options, "escrita");

    report.keptOriginalPath = keepOriginal(path);
    step(options, "conservada");
    result.commit();
    step(options, "reemplazada");
    report.repairedPath = path;
    report.summary = summarizeRepair(report, salvage);
    return report;
}

} // namespace jet
