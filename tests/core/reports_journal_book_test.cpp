// The journal book's work table: the golden cases of tests/data/journal_book (the Diario
// in number order with its filters and ranges, lines on both sides, lines without account,
// the copiativo's order and numbering), a line on an account no longer in the chart, a
// read that fails, and the hand-off.
#include "core/common/retry_pause.h"
#include "core/common/scripted_interaction.h"
#include "core/reports/journal_book.h"
#include "db_fixtures.h"
#include "report_golden.h"

#include "accounts_fixtures.h"
#include "core/common/formats.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

// Builds the request from a golden case's keys. When a case leaves out asiento_desde,
// asiento_hasta or desde_numero, the entry range is 0 to 9999999 and numbering starts at 1. The
// agrupados and copiativo keys are read as flags.
JournalBookRequest requestOf(const test::GoldenCase& c) {
    JournalBookRequest r;
    r.from = *parseDate(QString::fromStdString(c.get("desde")));
    r.to = *parseDate(QString::fromStdString(c.get("hasta")));
    r.fromEntry = std::stoll(c.get("asiento_desde", "0"));
    r.toEntry = std::stoll(c.get("asiento_hasta", "9999999"));
    r.groupingEntries = c.flag("agrupados");
    r.copiativo = c.flag("copiativo");
    r.firstNumber = std::stoll(c.get("desde_numero", "1"));
    return r;
}

// Each test gets a fresh exercise seeded with the golden "books" data. It also gets an empty
// scratch database, Temporal.mdb, in the same temporary directory, where the report writes its
// work table Informe.
class JournalBookTest : public testing::Test {
protected:
    void SetUp() override {
        m_exercise = test::freshExercise(m_dir);
        test::seedGolden(*m_exercise, "books");
        m_scratch = jet::Database::open(m_dir.file("Temporal.mdb"), {.create = true});
    }
    // A new JournalBook is made for every build, over the same exercise, scratch database and
    // scripted interaction, with that interaction's progress.
    ReportOutcome build(const JournalBookRequest& r) {
        return JournalBook(*m_exercise, *m_scratch, m_ui).build(r, m_ui.progress());
    }
    // Covers only March 2024. Every other field keeps its default, so entry range, grouping and
    // copiativo are those of a plain request.
    static JournalBookRequest march() {
        JournalBookRequest r;
        r.from = *parseDate(u"01/03/2024"_s);
        r.to = *parseDate(u"31/03/2024"_s);
        return r;
    }

    // Declared before the databases, so it is destroyed after them, once the files it holds are
    // closed.
    test::TempDir m_dir;
    std::unique_ptr<jet::Database> m_exercise;
    std::unique_ptr<jet::Database> m_scratch;
    ScriptedInteraction m_ui;
};

class JournalBookGolden : public JournalBookTest,
                          public testing::WithParamInterface<test::GoldenCase> {};

// Besides the rows, a golden case must reach the user with nothing at all: no information message
// and no question.
TEST_P(JournalBookGolden, WorkTableAsExpected) {
    ASSERT_EQ(build(requestOf(GetParam())), ReportOutcome::Built);
    EXPECT_EQ(test::workTableRows(*m_scratch, GetParam()), GetParam().rows);
    EXPECT_TRUE(m_ui.events().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalBookGolden,
                         testing::ValuesIn(test::goldenCases("journal_book")),
                         [](const auto& info) { return test::goldenName(info.param); });

TEST_F(JournalBookTest, LineOnAnAccountNoLongerInTheChartPrintsWithoutName) {
    // The line sits on entry 7 on 28/03/2024, inside March, and on account 7777, which the chart
    // does not have. Its own CuenDesc survives, while the chart's name, Nombre, comes out empty.
    m_exercise->execute("INSERT INTO Asientos_Items (Asiento, Fecha, Cuenta, CuenDesc, Debe, "
                        "Haber) VALUES (7, #03/28/2024#, '7777', 'Borrada', 0, 1)");
    ASSERT_EQ(build(march()), ReportOutcome::Built);
    EXPECT_EQ(test::rows(*m_scratch, "SELECT Nombre, CuenDesc FROM Informe WHERE Cuenta = '7777'"),
              std::vector<std::string>{"|Borrada"});
}

TEST_F(JournalBookTest, AFailedReadStopsTheBookAndReachesTheUser) {
    // A lost table is no passing lock: asked at once, without the silent retries' pauses.
    int pauses = 0;
    // Counts every pause the retry rule would take while the scope lasts, so a silent retry shows
    // up as a nonzero count.
    ScopedRetryPause counting([&](std::chrono::milliseconds) { ++pauses; });
    // Renaming the lines table makes the book's read fail with a missing table, not with a lock.
    ASSERT_EQ(sqlite3_exec(m_exercise->handle(), "ALTER TABLE Asientos_Items RENAME TO Perdidos",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The answer to the error question; Cancel makes the build end as Failed instead of starting
    // over.
    m_ui.queueAnswer(Answer::Cancel);
    EXPECT_EQ(build(march()), ReportOutcome::Failed);
    const auto asked = m_ui.eventsOf(ScriptedInteraction::Kind::Question);
    ASSERT_FALSE(asked.empty());
    EXPECT_TRUE(asked[0].text.startsWith(u"Se ha producido el error "_s))
        << asked[0].text.toStdString();
    // No pause means the question came on the first failure, without silent retries.
    EXPECT_EQ(pauses, 0);
}

TEST_F(JournalBookTest, TotalsBalanceAndEqualTheLines) {
    JournalBookRequest year = march();
    year.from = *parseDate(u"01/01/2024"_s);
    year.to = *parseDate(u"31/12/2024"_s);
    // The whole year is built, so every seeded line with an account counts. A line with a Null
    // account, or one in a grouping entry, is left out on both sides of the comparison.
    ASSERT_EQ(build(year), ReportOutcome::Built);
    // Every line once on its side: line 1101 of entry 10 (30 and 10) counts on both.
    EXPECT_EQ(test::rows(*m_scratch, "SELECT Sum(Debe), Sum(Haber) FROM Informe"),
              test::rows(*m_exercise, "SELECT Sum(ai.Debe), Sum(ai.Haber) FROM Asientos_Items ai "
                                      "INNER JOIN Asientos a ON ai.Asiento = a.Asiento "
                                      "WHERE ai.Cuenta Is Not Null "
                                      "AND (a.Agrupado <> 'S' Or a.Agrupado Is Null)"));
    // Debe and Haber over the whole table must cancel out, so the work table balances.
    EXPECT_EQ(test::rows(*m_scratch, "SELECT Sum(Debe) - Sum(Haber) FROM Informe"),
              std::vector<std::string>{"0"});
}

// The second argument selects the copiativo. In that case the title and the Titulo formula read
// copiativo, and the paper picks the template. The formulas come in a fixed order: company, title,
// period, tax number and first folio.
TEST(JournalBookTexts, HandOff) {
    const ReportHandOff book =
        journalBookHandOff(u"Zorv SA"_s, true, JournalPaper::Carta, u"01/01/2024"_s,
                           u"31/01/2024"_s, u"30-12345678-9"_s, 17);
    EXPECT_EQ(book.title, u"Diario Copiativo"_s);
    EXPECT_EQ(book.templateFile, u"Diario_Carta.Rpt"_s);
    EXPECT_EQ(book.formulas,
              (QStringList{u"Empresa = 'Zorv SA'"_s, u"Titulo = 'DIARIO COPIATIVO'"_s,
                           u"Periodo = 'Desde 01/01/2024 Hasta 31/01/2024'"_s,
                           u"Cuit = '30-12345678-9'"_s, u"FolioInicial = '17'"_s}));
    const ReportHandOff plain =
        journalBookHandOff(u"Zorv SA"_s, false, JournalPaper::A4, {}, {}, {}, 1);
    EXPECT_EQ(plain.title, u"Diario"_s);
    EXPECT_EQ(plain.templateFile, u"Diario_A4.Rpt"_s);
    // Index 1 is the second formula, Titulo, which follows the plain title when copiativo is off.
    EXPECT_EQ(plain.formulas.value(1), u"Titulo = 'DIARIO'"_s);
}

} // namespace
} // namespace zorv
