// Repair of exercise databases: a sound file is rewritten with nothing lost, damaged copies of
// a 300-entry exercise (flipped bits, a zeroed page, a cut file, a garbled definition) give a
// sound file with nearly every entry back, the broken ones moved out of the journal and
// listed, spoiled values cleared, the original always kept aside with its mode, a kill at any
// step harmless, and a wrong password or a file in use refused without touching anything.
#include "child_process.h"
#include "entry_fixture.h"
#include "jet/repair.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sys/stat.h>

namespace jet::test {
namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 300;
constexpr std::size_t kHeaderBytes = 100; // SQLite's file header

std::string bytesOf(const std::string& path) {
    return zorv::test::readFile(path);
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

constexpr std::size_t kPageSize = 4096;

// Where the password verifier lies in a file: the pages (from 1) of its table and of the
// index on its key, and the bytes of its row in the schema.
struct VerifierPlace {
    std::set<std::size_t> pages;
    std::size_t definitionBegin = 0;
    std::size_t definitionEnd = 0;

    bool covers(std::size_t byte) const {
        return pages.count(byte / kPageSize + 1) ||
               (byte >= definitionBegin && byte < definitionEnd);
    }
};

// Read while the file is open: its schema may still be in the WAL.
std::set<std::size_t> verifierPages(sqlite3* db) {
    std::set<std::size_t> pages;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE tbl_name = 'zorv_meta'", -1,
                       &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        pages.insert(static_cast<std::size_t>(sqlite3_column_int64(statement, 0)));
    sqlite3_finalize(statement);
    return pages;
}

// Read from the closed file's bytes.
VerifierPlace verifierPlace(std::set<std::size_t> pages, const std::string& bytes) {
    VerifierPlace place;
    place.pages = std::move(pages);
    // The row holds its type, name and table name just before the CREATE text.
    const std::string definition = "CREATE TABLE zorv_meta(";
    const std::size_t at = bytes.find(definition);
    if (at == std::string::npos || at < 40) return place;
    place.definitionBegin = at - 40;
    place.definitionEnd = at + definition.size() + 40;
    return place;
}

// A 300-entry exercise with a stored query, built once and copied by each test.
class RepairTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_fixtureDir = new zorv::test::TempDir;
        auto db = createExercise(fixturePath());
        // The counter the program keeps: it tells how many entries there were when the end
        // of the file is lost.
        db->execute("CREATE TABLE Numeros (Asiento LONG)");
        db->beginTransaction();
        for (int asiento = 1; asiento <= kEntries; ++asiento)
            writeEntry(*db, asiento, "Asiento " + std::to_string(asiento));
        db->commit();
        db->execute("INSERT INTO Numeros (Asiento) VALUES (?)", {Value::integer(kEntries)});
        db->catalog().saveQueryDef("Diario", "SELECT * FROM Asientos ORDER BY Asiento");
        std::set<std::size_t> pages = verifierPages(db->handle());
        db.reset();
        s_verifier = verifierPlace(std::move(pages), bytesOf(fixturePath()));
        ASSERT_NE(s_verifier.definitionBegin, 0u);
    }
    static void TearDownTestSuite() {
        delete s_fixtureDir;
        s_fixtureDir = nullptr;
    }
    static std::string fixturePath() { return s_fixtureDir->file("Fixture.mdb"); }

    RepairTest() { fs::copy_file(fixturePath(), m_path); }

    // Every entry of 1 .. kEntries the file holds whole, with its lines and amounts.
    static std::set<std::int64_t> wholeEntries(Database& db, const EntryState& state) {
        std::set<std::int64_t> whole;
        Cursor c = db.query("SELECT Asiento FROM Asientos WHERE Asiento Between 1 And ?",
                            {Value::integer(kEntries)});
        while (c.next())
            whole.insert(c.value(0).toInt());
        for (std::int64_t torn : state.torn)
            whole.erase(torn);
        return whole;
    }

    // The one original kept in the repair folder.
    std::string keptPath() const {
        std::string kept;
        for (const auto& entry : fs::directory_iterator(m_dir.path() / "Reparaciones"))
            if (entry.path().extension() == ".mdb") kept = entry.path().string();
        return kept;
    }

    std::set<std::string> filesInFolder() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir.path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    int repairError(const std::string& password) {
        try {
            repairDatabase(m_path, password);
        } catch (const Error& e) {
            m_message = e.description();
            return e.number();
        }
        return 0;
    }

    static zorv::test::TempDir* s_fixtureDir;
    static VerifierPlace s_verifier;
    zorv::test::TempDir m_dir;
    std::string m_path = m_dir.file("Ejercicio.mdb");
    std::string m_message;
};

zorv::test::TempDir* RepairTest::s_fixtureDir = nullptr;
VerifierPlace RepairTest::s_verifier;

TEST_F(RepairTest, SoundFileIsRewrittenWithEverythingAndTheOriginalKept) {
    const std::string original = bytesOf(m_path);
    const RepairReport report = repairDatabase(m_path, kExercisePassword);

    EXPECT_FALSE(report.damaged);
    EXPECT_EQ(report.repairedPath, m_path);
    EXPECT_EQ(report.keptOriginalPath, keptPath());
    const std::string keptName = fs::path(keptPath()).filename().string();
    EXPECT_TRUE(keptName.starts_with("Ejercicio-20")) << keptName << " carries the date";
    EXPECT_EQ(report.entriesLost, std::vector<std::int64_t>{});
    EXPECT_EQ(report.entriesUnbalanced, std::vector<std::int64_t>{});
    EXPECT_NE(report.summary.find("no tenía daños"), std::string::npos) << report.summary;
    EXPECT_NE(report.summary.find("Reparaciones/" + keptName), std::string::npos) << report.summary;
    EXPECT_EQ(bytesOf(keptPath()), original);
    EXPECT_EQ(filesInFolder(), (std::set<std::string>{"Ejercicio.mdb", "Reparaciones"}));

    auto db = openExercise(m_path);
    EXPECT_EQ(integrityOf(db->handle()), "ok");
    const EntryState state = inspectEntries(*db);
    EXPECT_EQ(state.entries, kEntries);
    EXPECT_EQ(state.torn, std::vector<std::int64_t>{});
    ASSERT_TRUE(db->catalog().queryDef("Diario").has_value());
    db.reset();
    EXPECT_EQ(repairError("otra"), kErrWrongPassword) << "the verifier came along";
}

TEST_F(RepairTest, EntriesLeftIncompleteInASoundFileAreListedAndMovedOutOfTheJournal) {
    {
        auto db = openExercise(m_path);
        db->execute("UPDATE Asientos_Items SET Debe = Debe + 1 WHERE Asiento = 17 AND Debe > 0");
        db->execute("DELETE FROM Asientos_Items WHERE Asiento = 40");
        // Lines whose header is gone cannot be made through the relation.
        ASSERT_EQ(sqlite3_exec(db->handle(),
                               "PRAGMA foreign_keys = OFF; UPDATE Asientos_Items SET Asiento = "
                               "2000 WHERE Asiento = 41",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    const RepairReport report = repairDatabase(m_path, kExercisePassword);
    EXPECT_TRUE(report.damaged);
    EXPECT_EQ(report.entriesLost, (std::vector<std::int64_t>{40, 41, 2000}));
    EXPECT_EQ(report.entriesUnbalanced, std::vector<std::int64_t>{17});
    EXPECT_NE(report.summary.find("40, 41, 2000"), std::string::npos) << report.summary;
    EXPECT_NE(report.summary.find("Reparacion_Renglones"), std::string::npos) << report.summary;

    auto db = openExercise(m_path);
    EXPECT_EQ(countOf(*db, "SELECT Count(*) FROM Asientos"), kEntries - 3);
    EXPECT_EQ(inspectEntries(*db).torn, std::vector<std::int64_t>{}) << "the journal is whole";
    EXPECT_EQ(linesOf(*db, 2000), 0);
    EXPECT_EQ(countOf(*db, "SELECT Count(*) FROM Reparacion_Renglones WHERE Asiento = 2000"),
              lineCountOf(41))
        << "the lines of a lost entry are kept aside";
    EXPECT_EQ(countOf(*db, "SELECT Count(*) FROM Reparacion_Asientos WHERE Asiento In (17, 40)"),
              2);
}

// A bit of the stored hash flipped: nothing else tells such a file from a wrong password.
void alterHash(std::string& bytes) {
    const std::size_t key = bytes.find("password_hash"); // the hash follows the key
    ASSERT_NE(key, std::string::npos);
    bytes[key + 20] = static_cast<char>(bytes[key + 20] ^ 0x10);
}

void zeroPage(std::string& bytes, std::size_t page) {
    std::fill_n(bytes.begin() + static_cast<long>((page - 1) * kPageSize), kPageSize, '\0');
}

// Damage done to a copy of the fixture. Bits flip anywhere but in two places, each a case
// of its own: the 100-byte file header (no SQLite reader recognizes such a file, nothing can
// repair it) and the password verifier (then the password cannot be checked).
struct DamageCase {
    const char* name;
    std::function<void(std::string&, const VerifierPlace& verifier)> damage;
    double recovered; // the least fraction of entries that must come back whole
};

auto flipBits(int count, unsigned seed) {
    return [=](std::string& bytes, const VerifierPlace& verifier) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<std::size_t> bit(kHeaderBytes * 8, bytes.size() * 8 - 1);
        for (int flipped = 0; flipped < count;) {
            const std::size_t at = bit(random);
            if (verifier.covers(at / 8)) continue;
            bytes[at / 8] = static_cast<char>(bytes[at / 8] ^ (1 << (at % 8)));
            ++flipped;
        }
    };
}

// Single bits often land where nothing reads them; eight seeds make most of them count.
const DamageCase kDamageCases[] = {
    {"OneBitSeed11", flipBits(1, 11), 0.95},
    {"OneBitSeed12", flipBits(1, 12), 0.95},
    {"OneBitSeed13", flipBits(1, 13), 0.95},
    {"OneBitSeed14", flipBits(1, 14), 0.95},
    {"OneBitSeed15", flipBits(1, 15), 0.95},
    {"OneBitSeed16", flipBits(1, 16), 0.95},
    {"OneBitSeed17", flipBits(1, 17), 0.95},
    {"OneBitSeed18", flipBits(1, 18), 0.95},
    {"SixteenBits", flipBits(16, 22), 0.95},
    {"ManyBits", flipBits(256, 34), 0.70},
    {"ZeroedPage",
     [](std::string& bytes, const VerifierPlace&) {
         zeroPage(bytes, bytes.size() / kPageSize / 2);
     },
     0.90},
    {"Truncated",
     [](std::string& bytes, const VerifierPlace&) { bytes.resize(bytes.size() * 3 / 4); }, 0.70},
};

class DamagedCopy : public RepairTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedCopy, IsSalvagedWithTheLostAndUnbalancedEntriesListed) {
    std::string bytes = bytesOf(m_path);
    ASSERT_EQ(bytes.size() % kPageSize, 0u);
    GetParam().damage(bytes, s_verifier);
    writeBytes(m_path, bytes);

    const RepairReport report =
        repairDatabase(m_path, kExercisePassword, {.schema = entryTablesSchema()});
    EXPECT_EQ(bytesOf(keptPath()), bytes) << "the original is kept as it was";
    EXPECT_EQ(filesInFolder(), (std::set<std::string>{"Ejercicio.mdb", "Reparaciones"}));

    auto db = openExercise(m_path);
    ASSERT_EQ(integrityOf(db->handle()), "ok");
    const EntryState state = inspectEntries(*db);
    EXPECT_EQ(state.torn, std::vector<std::int64_t>{}) << "only whole entries stay in the journal";
    std::set<std::int64_t> listed;
    for (const auto* numbers : {&report.entriesLost, &report.entriesUnbalanced,
                                &report.entriesIncomplete, &report.entriesVanished})
        listed.insert(numbers->begin(), numbers->end());
    const auto whole = wholeEntries(*db, state);
    for (std::int64_t asiento = 1; asiento <= kEntries; ++asiento)
        EXPECT_NE(whole.count(asiento), listed.count(asiento))
            << "entry " << asiento << " is either whole or listed\n"
            << report.summary;
    EXPECT_GE(static_cast<double>(whole.size()), GetParam().recovered * kEntries)
        << whole.size() << " whole\n"
        << report.summary;
    EXPECT_TRUE(report.damaged || whole.size() == kEntries) << "no damage found, nothing lost";
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedCopy, testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// "CREATE TABLE Asientos_Items" made unparsable, its rows intact.
void garbleLinesDefinition(const std::string& path) {
    std::string bytes = bytesOf(path);
    const std::size_t at = bytes.find("CREATE TABLE \"Asientos_Items\"");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 3] = 'X';
    writeBytes(path, bytes);
}

TEST_F(RepairTest, AnUnreadableDefinitionComesFromTheSchemaGivenAndItsRowsBack) {
    garbleLinesDefinition(m_path);
    const std::string damaged = bytesOf(m_path);
    RepairReport report = repairDatabase(m_path, kExercisePassword);
    EXPECT_TRUE(report.damaged);
    EXPECT_EQ(report.entriesLost.size(), static_cast<std::size_t>(kEntries))
        << "without a definition the lines cannot be read: every header is alone";
    EXPECT_NE(report.summary.find("no se pudieron leer: Asientos_Items"), std::string::npos)
        << report.summary;

    writeBytes(m_path, damaged);
    report = repairDatabase(m_path, kExercisePassword, {.schema = entryTablesSchema()});
    EXPECT_TRUE(report.damaged);
    EXPECT_TRUE(fs::exists(report.keptOriginalPath));
    EXPECT_EQ(fs::path(report.keptOriginalPath).parent_path(), m_dir.path() / "Reparaciones");
    EXPECT_EQ(report.entriesLost, std::vector<std::int64_t>{});
    auto db = openExercise(m_path);
    const EntryState state = inspectEntries(*db);
    EXPECT_EQ(state.entries, kEntries);
    EXPECT_EQ(state.torn, std::vector<std::int64_t>{});
    EXPECT_EQ(db->execute("DELETE FROM Asientos WHERE Asiento = 7"), 1);
    EXPECT_EQ(linesOf(*db, 7), 0) << "the relation came back with the definition";
}

// Damage that reached the verifier: the password cannot be told from a wrong one, or cannot
// be read at all. Either way nothing is repaired and the user is told why.
struct VerifierDamage {
    const char* name;
    std::function<void(std::string&, std::size_t verifierPage)> damage;
    int error;
    const char* saying;
};

const VerifierDamage kVerifierDamage[] = {
    {"AlteredHashOnly", [](std::string& bytes, std::size_t) { alterHash(bytes); },
     kErrWrongPassword, "Contraseña no válida."},
    {"AlteredHashInADamagedFile",
     [](std::string& bytes, std::size_t) {
         alterHash(bytes);
         zeroPage(bytes, bytes.size() / kPageSize / 2);
     },
     kErrWrongPassword, "puede haber alcanzado la parte que guarda la contraseña"},
    {"ZeroedVerifierPage", [](std::string& bytes, std::size_t page) { zeroPage(bytes, page); },
     kErrNotDatabase, "No se puede comprobar la contraseña"},
};

class DamagedVerifier : public RepairTest, public testing::WithParamInterface<VerifierDamage> {};

TEST_P(DamagedVerifier, RefusesTheRepairSayingWhy) {
    std::string bytes = bytesOf(m_path);
    ASSERT_FALSE(s_verifier.pages.empty());
    GetParam().damage(bytes, *s_verifier.pages.begin());
    writeBytes(m_path, bytes);
    EXPECT_EQ(repairError(kExercisePassword), GetParam().error);
    EXPECT_NE(m_message.find(GetParam().saying), std::string::npos) << m_message;
    EXPECT_EQ(bytesOf(m_path), bytes);
    EXPECT_EQ(filesInFolder(), std::set<std::string>{"Ejercicio.mdb"});
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedVerifier, testing::ValuesIn(kVerifierDamage),
                         [](const auto& info) { return std::string(info.param.name); });

class LeftByAKilledWriter : public RepairTest, public testing::WithParamInterface<StorageKind> {};

TEST_P(LeftByAKilledWriter, KeepsEveryAcknowledgedEntryAndTheJournalGoesWithTheOriginal) {
    StorageOverride where(GetParam());
    int acknowledged = 0;
    {
        ChildProcess writer([&](const ChildChannel& channel) {
            auto db = openExercise(m_path);
            for (int asiento = kEntries + 1;; ++asiento) {
                saveEntry(*db, asiento);
                channel.reply('s');
            }
            return 0;
        });
        for (; acknowledged < 5; ++acknowledged)
            ASSERT_EQ(writer.receive(), 's');
        writer.kill();
        writer.wait();
        acknowledged += static_cast<int>(writer.drain().size());
    }
    const bool wal = GetParam() == StorageKind::Local;
    ASSERT_EQ(fs::exists(m_path + "-wal"), wal) << "the saves are still in the WAL";

    const RepairReport report = repairDatabase(m_path, kExercisePassword);
    EXPECT_FALSE(report.damaged) << report.summary;
    EXPECT_EQ(fs::exists(report.keptOriginalPath + "-wal"), wal) << "the original keeps its WAL";
    EXPECT_FALSE(fs::exists(m_path + "-wal"));
    auto db = openExercise(m_path);
    const EntryState state = inspectEntries(*db);
    EXPECT_GE(state.entries, kEntries + acknowledged);
    EXPECT_EQ(state.torn, std::vector<std::int64_t>{});
}

INSTANTIATE_TEST_SUITE_P(Storage, LeftByAKilledWriter,
                         testing::Values(StorageKind::Local, StorageKind::Network),
                         [](const auto& info) { return storageName(info.param); });

TEST_F(RepairTest, AWrongPasswordIsRefusedAndNothingTouched) {
    const std::string original = bytesOf(m_path);
    EXPECT_EQ(repairError("otra"), kErrWrongPassword);
    EXPECT_EQ(bytesOf(m_path), original);
    EXPECT_EQ(filesInFolder(), std::set<std::string>{"Ejercicio.mdb"});
}

TEST_F(RepairTest, AFileInUseIsRefusedUntilClosed) {
    {
        auto db = openExercise(m_path);
        EXPECT_EQ(repairError(kExercisePassword), kErrFileInUse);
        EXPECT_NE(m_message.find("Ejercicio.mdb"), std::string::npos) << m_message;
        EXPECT_NE(m_message.find("abierta"), std::string::npos) << m_message;
        EXPECT_FALSE(fs::exists(m_dir.path() / "Reparaciones"));
    }
    EXPECT_EQ(repairError(kExercisePassword), 0);
    EXPECT_FALSE(keptPath().empty());
}

TEST_F(RepairTest, AMissingFileIsNotFound) {
    fs::remove(m_path);
    EXPECT_EQ(repairError(kExercisePassword), kErrCannotOpen);
}

// Values the damage spoiled without SQLite noticing: each is cleared, its entry leaves the
// journal as incomplete, and nothing spoiled is left for a report to stumble on.
struct SpoiledValue {
    const char* name;
    const char* sql; // run on the raw file
    std::int64_t entry;
};

const SpoiledValue kSpoiledValues[] = {
    {"DateText", "UPDATE Asientos SET Fecha = '2024-02-31 00:00:00' WHERE Asiento = 5", 5},
    {"GarbledDate", "UPDATE Asientos_Items SET Fecha = 'x\x01yz' WHERE Asiento = 6", 6},
    {"InvalidUtf8",
     "UPDATE Asientos_Items SET CuenDesc = CAST(X'4361C3' AS TEXT) WHERE "
     "Asiento = 7",
     7},
    {"NulInText", "UPDATE Asientos SET Detalle = CAST(X'41004200' AS TEXT) WHERE Asiento = 8", 8},
    {"TextTooLong",
     "PRAGMA ignore_check_constraints = ON; UPDATE Asientos SET TComp = 'ABCDE' WHERE "
     "Asiento = 9",
     9},
    {"LongOutOfRange", "UPDATE Asientos SET NCOMP = 9999999999 WHERE Asiento = 10", 10},
    {"AmountAsText", "UPDATE Asientos_Items SET Debe = 'mucho' WHERE Asiento = 11 AND Debe > 0",
     11},
};

class SpoiledValues : public RepairTest, public testing::WithParamInterface<SpoiledValue> {};

TEST_P(SpoiledValues, AreClearedAndTheirEntryMovedOut) {
    {
        auto db = openExercise(m_path);
        ASSERT_EQ(sqlite3_exec(db->handle(), GetParam().sql, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    const RepairReport report = repairDatabase(m_path, kExercisePassword);
    EXPECT_TRUE(report.damaged);
    EXPECT_GE(report.valuesCleared, 1) << report.summary;
    std::set<std::int64_t> named;
    for (const auto* numbers : {&report.entriesIncomplete, &report.entriesUnbalanced})
        named.insert(numbers->begin(), numbers->end());
    EXPECT_EQ(named, std::set<std::int64_t>{GetParam().entry}) << report.summary;
    EXPECT_NE(report.summary.find(std::to_string(GetParam().entry)), std::string::npos)
        << report.summary;

    auto db = openExercise(m_path);
    EXPECT_EQ(countOf(*db, "SELECT Count(*) FROM Asientos"), kEntries - 1);
    EXPECT_EQ(inspectEntries(*db).torn, std::vector<std::int64_t>{});
    // Every row reads through the layer: no spoiled date or text is left to fail on.
    for (const char* table : {"Asientos", "Asientos_Items", "Reparacion_Asientos"}) {
        Cursor c = db->query(std::string("SELECT * FROM ") + table);
        while (c.next())
            for (int i = 0; i < static_cast<int>(c.columns().size()); ++i)
                (void)c.value(i);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, SpoiledValues, testing::ValuesIn(kSpoiledValues),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RepairTest, TheRepairedFileAndTheKeptOriginalKeepTheOriginalsMode) {
    ASSERT_EQ(::chmod(m_path.c_str(), 0440), 0);
    const RepairReport report = repairDatabase(m_path, kExercisePassword);
    struct stat repaired {};
    struct stat kept {};
    ASSERT_EQ(::stat(m_path.c_str(), &repaired), 0);
    ASSERT_EQ(::stat(report.keptOriginalPath.c_str(), &kept), 0);
    EXPECT_EQ(repaired.st_mode & 07777, 0440u) << "a read-only file stays read-only";
    EXPECT_EQ(kept.st_mode & 07777, 0440u);
}

// A kill after each step of the repair leaves, under the original's name, the original or
// the repaired file, whole; never neither.
class KilledRepair : public RepairTest, public testing::WithParamInterface<const char*> {};

TEST_P(KilledRepair, LeavesTheOriginalOrTheRepairedFile) {
    {
        auto db = openExercise(m_path);
        db->execute("DELETE FROM Asientos_Items WHERE Asiento = 40");
    }
    const std::string original = bytesOf(m_path);
    const std::string stepName = GetParam();
    ChildProcess repair([&](const ChildChannel&) {
        RepairOptions options;
        options.afterStep = [&](std::string_view step) {
            if (step == stepName) ::kill(::getpid(), SIGKILL);
        };
        repairDatabase(m_path, kExercisePassword, options);
        return 0;
    });
    repair.wait();
    ASSERT_TRUE(fs::exists(m_path)) << "nothing under the exercise's name after " << stepName;
    auto db = openExercise(m_path);
    EXPECT_EQ(integrityOf(db->handle()), "ok");
    const std::int64_t entries = countOf(*db, "SELECT Count(*) FROM Asientos");
    db.reset();
    const bool isOriginal = bytesOf(m_path) == original;
    EXPECT_TRUE(isOriginal || entries == kEntries - 1) << entries << " entries after " << stepName;
    EXPECT_EQ(isOriginal, stepName != "reemplazada") << stepName;
}

INSTANTIATE_TEST_SUITE_P(Steps, KilledRepair,
                         testing::Values("copiada", "escrita", "conservada", "reemplazada"));

} // namespace
} // namespace jet::test
