// The SQL console window's operations: an action that would break the book is undone when
// the user says so, a second statement is refused before anything runs, the relations
// carry a header's lines with it, "Eliminar Asiento" takes whole numbers only and says how
// many entries went, and "&Examinar" never makes a file.
#include "core/common/scripted_interaction.h"
#include "core/db/sql_console_session.h"
#include "core/journal/book_check.h"
#include "manager_fixtures.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

using Kind = ScriptedInteraction::Kind;
using test::column;

class ConsoleTest : public testing::Test {
protected:
    ConsoleTest() {
        test::ExerciseSeed seed;
        seed.account("1101", "Caja").account("4101", "Ventas");
        for (int n = 1; n <= 6; ++n)
            seed.entry(n, "1101", "4101", 100 * n);
        seed.lastEntry(6).writeTo(exercise());
    }

    QString exercise() const { return test::qPath(m_dir.file("Empresa.mdb")); }
    SqlConsoleSession session() { return SqlConsoleSession(exercise(), test::qPassword(), m_ui); }
    ConsoleOutcome execute(const QString& sql, std::initializer_list<Answer> answers) {
        for (Answer a : answers)
            m_ui.queueAnswer(a);
        ConsoleGrid grid;
        return session().execute(sql, grid);
    }
    std::vector<std::string> lines() const {
        return column(exercise(), "SELECT Asiento & '|' & Debe & '|' & Haber FROM Asientos_Items "
                                  "ORDER BY Asiento, ID");
    }
    QString lastMessage() const { return m_ui.eventsOf(Kind::Message).back().text; }
    bool bookClean() const {
        auto db = test::openExercise(exercise());
        return checkBook(*db).empty();
    }

    test::TempDir m_dir;
    ScriptedInteraction m_ui;
};

TEST_F(ConsoleTest, AStatementThatBreaksTheBookIsUndoneOnRequest) {
    const auto before = lines();
    const QString sql = u"UPDATE Asientos_Items SET Debe = Debe + 1 WHERE Asiento = 5"_s;
    EXPECT_EQ(execute(sql, {Answer::Yes, Answer::No}), ConsoleOutcome::Undone);
    const auto questions = m_ui.eventsOf(Kind::Question);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_TRUE(questions[1].text.contains(u"Asiento 0000005"_s))
        << questions[1].text.toStdString();
    EXPECT_EQ(lines(), before);
    EXPECT_TRUE(bookClean());

    // Kept on request: the user chose it, knowing what breaks.
    EXPECT_EQ(execute(sql, {Answer::Yes, Answer::Yes}), ConsoleOutcome::Done);
    EXPECT_NE(lines(), before);
    EXPECT_FALSE(bookClean());
}

TEST_F(ConsoleTest, ASoundStatementRunsWithoutAQuestionAndRelationsCarryTheLines) {
    EXPECT_EQ(execute(u"DELETE FROM Asientos WHERE Asiento = 6"_s, {Answer::Yes}),
              ConsoleOutcome::Done);
    EXPECT_EQ(m_ui.eventsOf(Kind::Question).size(), 1u); // only "¿Confirma la consulta?"
    EXPECT_EQ(lastMessage(), u"La instrucción ha sido ejecutada. Registros afectados: 1"_s);
    EXPECT_EQ(column(exercise(), "SELECT Count(*) FROM Asientos_Items WHERE Asiento = 6"),
              std::vector<std::string>{"0"});
    EXPECT_TRUE(bookClean());
}

TEST_F(ConsoleTest, FailuresChangeNothing) {
    const auto before = lines();
    struct Case {
        const char* sql;
        const char* message;
    };
    const Case cases[] = {
        {"UPDATE Asientos_Items SET Debe = 0 WHERE Asiento = 1; DELETE FROM Asientos",
         "Se produjo el error 3144"},
        {"", "Se produjo el error 3129"},
        {"DELETE FROM NoExiste", "Se produjo el error 3078"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(execute(QString::fromUtf8(c.sql), {Answer::Yes}), ConsoleOutcome::Failed);
        EXPECT_TRUE(lastMessage().startsWith(QString::fromUtf8(c.message)))
            << lastMessage().toStdString();
        EXPECT_EQ(lines(), before);
    }
}

TEST_F(ConsoleTest, AQueryFillsTheGrid) {
    m_ui.queueAnswer(Answer::Yes);
    ConsoleGrid grid;
    EXPECT_EQ(session().execute(u"SELECT Asiento, Debe FROM Asientos_Items WHERE Debe > 0 "
                                u"ORDER BY Asiento"_s,
                                grid),
              ConsoleOutcome::Done);
    EXPECT_EQ(grid.columns, (QStringList{u"Asiento"_s, u"Debe"_s}));
    ASSERT_EQ(grid.rows.size(), 6u);
    EXPECT_EQ(grid.rows[1], (QStringList{u"2"_s, u"200"_s}));
}

// "Eliminar Asiento": each typed number, whether the access code was right, and what
// remains of the entries afterwards.
TEST_F(ConsoleTest, DeletingAnEntryTakesWholeNumbersOnly) {
    struct Case {
        const char* typed;
        bool codeRight;
        ConsoleOutcome outcome;
        const char* message;
        const char* remaining;
    };
    const Case cases[] = {
        {"2,5", true, ConsoleOutcome::Refused, "Debe ingresar un número de asiento", "6"},
        {"2.5", true, ConsoleOutcome::Refused, "Debe ingresar un número de asiento", "6"},
        {"1 or 1=1", true, ConsoleOutcome::Refused, "Debe ingresar un número de asiento", "6"},
        {"", true, ConsoleOutcome::Refused, "Debe ingresar un número de asiento", "6"},
        {"3", false, ConsoleOutcome::Refused, "La contraseña es incorrecta", "6"},
        {"99", true, ConsoleOutcome::Done, "No existe el asiento 99", "6"},
        {" 2 ", true, ConsoleOutcome::Done, "Asiento 2 eliminado. Asientos eliminados: 1", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_ui.queueInput(QString::fromUtf8(c.typed));
        if (c.outcome == ConsoleOutcome::Done) m_ui.queueAnswer(Answer::Yes); // "ELIMINA..."
        EXPECT_EQ(session().deleteEntry([&] { return c.codeRight; }), c.outcome);
        EXPECT_TRUE(lastMessage().startsWith(QString::fromUtf8(c.message)))
            << lastMessage().toStdString();
        EXPECT_EQ(column(exercise(), "SELECT Count(*) FROM Asientos"),
                  std::vector<std::string>{c.remaining});
        EXPECT_EQ(m_ui.unusedAnswers(), 0);
    }
    EXPECT_EQ(column(exercise(), "SELECT Count(*) FROM Asientos_Items WHERE Asiento = 2"),
              std::vector<std::string>{"0"});
}

TEST_F(ConsoleTest, ChoosingAMissingFileMakesNoneAndKeepsTheTarget) {
    SqlConsoleSession console = session();
    const QString typo = test::qPath(m_dir.file("Empressa.mdb"));
    EXPECT_EQ(console.chooseTarget(typo), ConsoleOutcome::Refused);
    EXPECT_FALSE(QFile::exists(typo));
    EXPECT_EQ(console.target(), exercise());
}

} // namespace
} // namespace zorv
