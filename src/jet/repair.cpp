// Repair of a database: a private copy checked for damage, rewritten clean or salvaged into a
// fresh file, the entries checked, and the result put in the original's place with the
// original kept beside it.
#include "jet/repair.h"

#include "jet/database.h"
#include "jet/error.h"
#include "jet/file_mark.h"
#include "jet/password.h"
#include "jet/presence_lock.h"
#include "jet/repair_salvage.h"
#include "jet/sqlite_error.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace jet {
namespace {

namespace fs = std::filesystem;

// The files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-journal", "-shm"};

std::string nameOf(const std::string& path) {
    return fs::path(path).filename().string();
}

std::string folderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

bool existsWithCompanions(const std::string& path) {
    if (fs::exists(path)) return true;
    for (const char* suffix : kCompanions)
        if (fs::exists(path + suffix)) return true;
    return false;
}

// A file of the repair's own beside the database, removed with its companions when done
// unless it was put in the database's place.
class ScratchFile {
public:
    ScratchFile(const std::string& database, const char* role);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& path() const { return m_path; }
    void keep() { m_kept = true; }

private:
    std::string m_path;
    bool m_kept = false;
};

ScratchFile::ScratchFile(const std::string& database, const char* role) {
    static std::atomic<unsigned> counter{0};
    const fs::path target(database);
    const std::string name = "." + target.stem().string() + "-" + role + "-" +
                             std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                             target.extension().string();
    m_path = (target.parent_path() / name).string();
}

ScratchFile::~ScratchFile() {
    for (const char* suffix : kCompanions)
        ::unlink((m_path + suffix).c_str());
    if (!m_kept) ::unlink(m_path.c_str());
}

void syncPath(const std::string& path, int flags, bool mayBeUnsupported) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) raise(kErrDiskIo, path);
    const bool synced = ::fsync(fd) == 0 || (mayBeUnsupported && errno == EINVAL);
    ::close(fd);
    if (!synced) raise(kErrDiskIo, path);
}

// Copies the database with its journal or WAL, so that opening the copy recovers what
// opening the original would.
void copyWithCompanions(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    for (const char* suffix : {"-wal", "-journal"})
        if (!error && fs::exists(from + suffix))
            fs::copy_file(from + suffix, to + suffix, fs::copy_options::overwrite_existing, error);
    if (error) raise(kErrDiskIo, from);
}

void moveWithCompanions(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) raise(kErrDiskIo, from);
    for (const char* suffix : kCompanions)
        if (fs::exists(from + suffix) &&
            std::rename((from + suffix).c_str(), (to + suffix).c_str()) != 0)
            raise(kErrDiskIo, from + suffix);
}

// "Cuentas.mdb" -> "Cuentas.bak.mdb", or ".bak2.mdb" ... when that one is taken.
std::string freeBackupName(const std::string& path) {
    const fs::path p(path);
    for (int n = 1;; ++n) {
        const std::string suffix = ".bak" + (n > 1 ? std::to_string(n) : std::string());
        const std::string candidate =
            (p.parent_path() / (p.stem().string() + suffix + p.extension().string())).string();
        if (!existsWithCompanions(candidate)) return candidate;
    }
}

// Renames the original aside and the result into its place; returns where the original went.
std::string putInPlace(const std::string& path, ScratchFile& result) {
    const std::string kept = freeBackupName(path);
    syncPath(result.path(), O_RDONLY, false);
    moveWithCompanions(path, kept);
    if (std::rename(result.path().c_str(), path.c_str()) != 0) {
        moveWithCompanions(kept, path);
        raise(kErrDiskIo, path);
    }
    result.keep();
    // The renames must reach the disk too; some file systems cannot sync a folder.
    syncPath(folderOf(path), O_RDONLY | O_DIRECTORY, true);
    return kept;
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
    auto fresh = Database::open(destination, {.password = password, .create = true});
    return salvageDatabase(damaged, *fresh, options.schema);
}

struct EntryCheck {
    std::vector<std::int64_t> lost;
    std::vector<std::int64_t> unbalanced;
};

// The numbers a query returns; nothing when it does not prepare (no entry tables).
std::vector<std::int64_t> numbersOf(sqlite3* db, const char* sql) {
    std::vector<std::int64_t> numbers;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            numbers.push_back(sqlite3_column_int64(statement, 0));
        if (rc != SQLITE_DONE) {
            sqlite3_finalize(statement);
            raiseSqlite(db, rc);
        }
    }
    sqlite3_finalize(statement);
    return numbers;
}

bool hasTable(sqlite3* db, const char* name) {
    sqlite3_stmt* statement = nullptr;
    const std::string sql = std::string("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND "
                                        "name = '") +
                            name + "' COLLATE NOCASE";
    bool found = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
                 sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    return found;
}

// Amounts are integers of ten-thousandths; total() sums them as doubles, exact far beyond any
// ledger, and never fails on a value the damage made huge. When one of the two tables could
// not be salvaged at all, every entry of the other is lost.
EntryCheck checkEntries(sqlite3* db) {
    const bool headers = hasTable(db, "Asientos");
    const bool lines = hasTable(db, "Asientos_Items");
    if (headers && !lines) return {numbersOf(db, "SELECT Asiento FROM Asientos ORDER BY 1"), {}};
    if (lines && !headers)
        return {numbersOf(db, "SELECT DISTINCT Asiento FROM Asientos_Items WHERE Asiento IS "
                              "NOT NULL ORDER BY 1"),
                {}};
    if (!headers) return {};
    return {numbersOf(db, "SELECT Asiento FROM Asientos AS a WHERE NOT EXISTS (SELECT 1 FROM "
                          "Asientos_Items AS i WHERE i.Asiento = a.Asiento) "
                          "UNION SELECT Asiento FROM Asientos_Items AS i WHERE Asiento IS NOT "
                          "NULL AND NOT EXISTS (SELECT 1 FROM Asientos AS a WHERE a.Asiento = "
                          "i.Asiento) ORDER BY 1"),
            numbersOf(db, "SELECT Asiento FROM Asientos_Items AS i WHERE EXISTS (SELECT 1 FROM "
                          "Asientos AS a WHERE a.Asiento = i.Asiento) GROUP BY Asiento HAVING "
                          "total(Debe) <> total(Haber) ORDER BY 1")};
}

// Makes the result one self-contained file, proves it sound and checks its entries.
EntryCheck finishResult(const std::string& path) {
    RawConnection db = openRawDatabase(path, false);
    execRaw(db.get(), "PRAGMA journal_mode = DELETE");
    if (!isSound(path)) raise(kErrNotDatabase, path);
    return checkEntries(db.get());
}

std::string listOf(const std::vector<std::int64_t>& numbers) {
    constexpr std::size_t kShown = 40;
    std::string text;
    for (std::size_t i = 0; i < numbers.size() && i < kShown; ++i)
        text += (i ? ", " : "") + std::to_string(numbers[i]);
    if (numbers.size() > kShown) text += " y " + std::to_string(numbers.size() - kShown) + " más";
    return text;
}

std::string listOf(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string describeSalvage(const SalvageResult& salvage) {
    std::string text = "La base de datos estaba dañada: se recuperaron " +
                       std::to_string(salvage.rows) + " filas legibles en un archivo nuevo.\n";
    if (!salvage.partialTables.empty())
        text += "Tablas con partes ilegibles: " + listOf(salvage.partialTables) + ".\n";
    if (!salvage.unreadableTables.empty())
        text += "Tablas que no se pudieron leer: " + listOf(salvage.unreadableTables) + ".\n";
    if (salvage.rowsRefused > 0)
        text += "Filas repetidas o inválidas descartadas: " + std::to_string(salvage.rowsRefused) +
                ".\n";
    return text;
}

std::string summarize(const RepairReport& report, const std::optional<SalvageResult>& salvage) {
    const bool entriesOk = report.entriesLost.empty() && report.entriesUnbalanced.empty();
    std::string text;
    if (salvage)
        text = describeSalvage(*salvage);
    else if (entriesOk)
        text = "La base de datos no tenía daños; se reescribió limpia.\n";
    else
        text = "El archivo no tenía daños y se reescribió limpio, pero hay asientos incompletos "
               "o que no balancean.\n";
    if (!report.entriesLost.empty())
        text += "Asientos perdidos (encabezado sin renglones o renglones sin encabezado): " +
                listOf(report.entriesLost) + ".\n";
    if (!report.entriesUnbalanced.empty())
        text += "Asientos que no balancean (el Debe difiere del Haber): " +
                listOf(report.entriesUnbalanced) + ".\n";
    if (salvage && entriesOk)
        text += "Todos los asientos recuperados están completos y balanceados.\n";
    return text + "El original se conservó como " + nameOf(report.keptOriginalPath) + ".";
}

} // namespace

RepairReport repairDatabase(const std::string& path, const std::string& password,
                            const RepairOptions& options) {
    if (!fs::exists(path)) raise(kErrCannotOpen, path);
    const auto lock = keepOthersOut(path);
    ScratchFile work(path, "revision");
    copyWithCompanions(path, work.path());
    const bool sound = isSound(work.path());
    checkRepairPassword(work.path(), password, path, sound);

    ScratchFile result(path, "reparada");
    std::optional<SalvageResult> salvage;
    if (sound)
        rewriteClean(work.path(), result.path());
    else
        salvage = salvageInto(work.path(), result.path(), password, options);
    const EntryCheck entries = finishResult(result.path());

    RepairReport report;
    report.damaged = salvage || !entries.lost.empty() || !entries.unbalanced.empty();
    report.entriesLost = entries.lost;
    report.entriesUnbalanced = entries.unbalanced;
    report.keptOriginalPath = putInPlace(path, result);
    report.repairedPath = path;
    report.summary = summarize(report, salvage);
    return report;
}

} // namespace jet
