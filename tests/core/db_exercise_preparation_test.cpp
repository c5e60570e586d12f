// The exercise preparation on real files: an older exercise gets Modificado (filled from
// Carga), the stored queries and DiseñoAsientos; outdated query texts are replaced, others
// kept; a file locked by another user asks Retry/Cancel, and Cancel leaves the rest undone.
#include "core/common/scripted_interaction.h"
#include "core/db/exercise_preparation.h"
#include "core/db/exercise_schema.h"
#include "core/db/structural_tests.h"
#include "db_fixtures.h"
#include "jet/definitions.h"
#include "printers.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>

#include <functional>
#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace zorv {
namespace {

using Kind = ScriptedInteraction::Kind;
using test::column;
using test::OldExercise;

const std::string kOutdatedBalance =
    "SELECT Cuenta, Sum(Debe-Haber) AS Saldo FROM AsiReng GROUP BY Cuenta";

PreparationOptions optionsFor(const QString& dataDirectory = {}) {
    return {.password = QString::fromStdString(test::fixturePassword()),
            .dataDirectory = dataDirectory};
}

std::string storedText(jet::Database& db, const char* name) {
    auto q = jet::queryDef(db, name);
    return q ? q->sql : "missing";
}

std::string currentText(std::size_t i) {
    return std::string(exerciseStoredQueries()[i].sql);
}

TEST(ExercisePreparation, GivesAnOlderExerciseWhatItLacks) {
    test::TempDir dir;
    auto db = OldExercise{}.build(dir);
    ScriptedInteraction ui;
    const QString dataDirectory = QString::fromStdString(dir.path().string());
    const PreparationResult result = prepareExercise(*db, optionsFor(dataDirectory), ui);
    ASSERT_TRUE(result.completed()) << result.error->description();
    EXPECT_TRUE(ui.eventsOf(Kind::Question).empty());
    EXPECT_FALSE(ui.busy());
    EXPECT_TRUE(QDir(dataDirectory + u"/Archivos"_s).exists());

    EXPECT_EQ(column(*db, "SELECT Format(Modificado, 'dd/mm/yyyy hh:nn:ss') FROM Asientos"),
              std::vector<std::string>{"16/03/2019 09:30:00"});
    EXPECT_EQ(storedText(*db, "qrySaldoCuenta"), currentText(0));
    EXPECT_EQ(storedText(*db, "qryTotalDebeHaberByAsiento"), currentText(1));
    auto fresh = test::freshExercise(dir);
    EXPECT_EQ(test::structureOf(*db)["diseñoasientos"],
              test::structureOf(*fresh)["diseñoasientos"]);
    EXPECT_EQ(jet::tableFields(*db, "Asientos").back().type, jet::Type::Date);
}

TEST(ExercisePreparation, ChangesNothingTheSecondTime) {
    test::TempDir dir;
    auto db = OldExercise{}.build(dir);
    ScriptedInteraction ui;
    ASSERT_TRUE(prepareExercise(*db, optionsFor(), ui).completed());
    db->execute("UPDATE Asientos SET Modificado = #4/1/2019#");
    const auto structure = test::structureOf(*db);
    ASSERT_TRUE(prepareExercise(*db, optionsFor(), ui).completed());
    EXPECT_EQ(test::structureOf(*db), structure);
    EXPECT_EQ(column(*db, "SELECT Format(Modificado, 'dd/mm/yyyy') FROM Asientos"),
              std::vector<std::string>{"01/04/2019"});
}

TEST(ExercisePreparation, ReplacesOutdatedQueryTextsAndKeepsOthers) {
    test::TempDir dir;
    auto db = test::freshExercise(dir);
    jet::saveQueryDef(*db, "QRYSALDOCUENTA", kOutdatedBalance);
    const std::string otherText = "PARAMETERS [pAsientoD] Long, [pAsientoH] Long; SELECT Asiento "
                                  "FROM Asientos WHERE Asiento BETWEEN [pAsientoD] AND [pAsientoH]";
    jet::saveQueryDef(*db, "qryTotalDebeHaberByAsiento", otherText);
    jet::saveQueryDef(*db, "qryAsiReng", "SELECT * FROM Asientos");
    ScriptedInteraction ui;
    ASSERT_TRUE(prepareExercise(*db, optionsFor(), ui).completed());
    EXPECT_EQ(storedText(*db, "qrySaldoCuenta"), currentText(0));
    EXPECT_EQ(jet::queryDef(*db, "qrySaldoCuenta")->name, "qrySaldoCuenta");
    EXPECT_EQ(storedText(*db, "qryTotalDebeHaberByAsiento"), otherText);
    EXPECT_EQ(storedText(*db, "qryAsiReng"), "SELECT * FROM Asientos");
}

// Another user holds the file in a write transaction while the queries are saved. The
// clock moves ten seconds at every look, so the first failure already asks.
class PreparationLocked : public testing::Test {
protected:
    PreparationLocked() {
        m_db =
            OldExercise{}.then("ALTER TABLE Asientos ADD COLUMN Modificado DATETIME").build(m_dir);
        sqlite3_busy_timeout(m_db->handle(), 50);
        m_other = jet::Database::open(m_db->path(), {.password = test::fixturePassword()});
        m_other->beginTransaction();
        m_other->execute("UPDATE PlanCuentas SET Nombre = 'Caja chica'");
        m_options = optionsFor();
        m_options.clock = [this] { return m_now += 10s; };
    }
    void release() {
        m_other->commit();
        m_other.reset();
    }

    test::TempDir m_dir;
    std::unique_ptr<jet::Database> m_db;
    std::unique_ptr<jet::Database> m_other;
    PreparationOptions m_options;
    std::chrono::steady_clock::time_point m_now{};
};

TEST_F(PreparationLocked, CancelLeavesTheRemainingStepsUndone) {
    ScriptedInteraction ui;
    ui.queueAnswer(Answer::Cancel);
    const PreparationResult result = prepareExercise(*m_db, m_options, ui);
    ASSERT_FALSE(result.completed());
    EXPECT_EQ(result.cancelledAt, PreparationStep::StoredQueries);
    const auto questions = ui.eventsOf(Kind::Question);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].buttons, Buttons::RetryCancel);
    EXPECT_TRUE(questions[0].text.startsWith(u"Se ha producido el error "_s +
                                             QString::number(result.error->number())));
    EXPECT_FALSE(ui.busy());
    release();
    EXPECT_FALSE(jet::queryDef(*m_db, "qrySaldoCuenta").has_value());
    EXPECT_FALSE(hasTable(*m_db, "DiseñoAsientos"));
}

// The user answers Retry once the other user has finished.
class ReleasingInteraction : public ScriptedInteraction {
public:
    explicit ReleasingInteraction(std::function<void()> release)
        : m_release(std::move(release)) {}
    Answer ask(const QString& text, Buttons buttons, Icon icon, const QString& title) override {
        if (m_release) std::exchange(m_release, nullptr)();
        return ScriptedInteraction::ask(text, buttons, icon, title);
    }

private:
    std::function<void()> m_release;
};

TEST_F(PreparationLocked, RetryAfterTheOtherUserFinishesCompletes) {
    ReleasingInteraction ui([this] { release(); });
    ui.queueAnswer(Answer::Retry);
    const PreparationResult result = prepareExercise(*m_db, m_options, ui);
    ASSERT_TRUE(result.completed()) << result.error->description();
    EXPECT_EQ(ui.eventsOf(Kind::Question).size(), 1u);
    EXPECT_EQ(storedText(*m_db, "qrySaldoCuenta"), currentText(0));
    EXPECT_EQ(storedText(*m_db, "qryTotalDebeHaberByAsiento"), currentText(1));
    EXPECT_TRUE(hasTable(*m_db, "DiseñoAsientos"));
    EXPECT_FALSE(ui.busy());
}

} // namespace
} // namespace zorv
