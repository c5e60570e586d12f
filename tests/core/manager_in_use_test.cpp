// An exercise that another process has open (another computer at work on it) is never
// renamed, deleted, replaced or repaired, and the user is told why; copying from it still
// works. After each refusal every byte of it is still there.
#include "core/common/scripted_interaction.h"
#include "core/db/exercise_schema.h"
#include "core/manager/exercise_manager.h"
#include "manager_fixtures.h"
#include "printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

using Kind = ScriptedInteraction::Kind;
using test::column;

class InUseTest : public testing::Test {
protected:
    InUseTest() {
        QDir().mkpath(folder());
        createExerciseDatabase(dataDirectory() + u"/Template.mdb"_s, test::qPassword());
        test::ExerciseSeed{}
            .account("1101", "Caja")
            .entry(1, "1101", "1101", 10)
            .writeTo(file(u"Abierto"_s));
    }

    QString dataDirectory() const { return test::qPath(m_dir.path().string()); }
    QString folder() const { return dataDirectory() + u"/Archivos"_s; }
    QString file(const QString& name) const { return folder() + u'/' + name + u".mdb"_s; }
    ExerciseManager manager() {
        return ExerciseManager({dataDirectory(), test::qPassword(),
                                [this](const QString&) {
                                    ++m_repairs;
                                    return QString();
                                }},
                               m_ui);
    }
    // The exercise is whole: the same file, its entry lines all there.
    void expectIntact() {
        EXPECT_EQ(column(file(u"Abierto"_s), "SELECT Count(*) FROM Asientos_Items"),
                  std::vector<std::string>{"2"});
    }
    QString lastMessage() const { return m_ui.eventsOf(Kind::Message).back().text; }

    test::TempDir m_dir;
    ScriptedInteraction m_ui;
    int m_repairs = 0;
    const QString m_inUse =
        u"El ejercicio Abierto está en uso; ciérrelo en todas las computadoras e "
        u"intente nuevamente"_s;
};

TEST_F(InUseTest, OpenExerciseIsNeitherRenamedNorDeletedNorRepaired) {
    {
        test::HolderProcess other(file(u"Abierto"_s));
        ASSERT_TRUE(other.holding());

        EXPECT_EQ(manager().rename(u"Abierto"_s, u"Nuevo"_s), ManagerOutcome::Refused);
        EXPECT_EQ(lastMessage(), m_inUse);
        EXPECT_FALSE(QFile::exists(file(u"Nuevo"_s)));

        m_ui.queueAnswer(Answer::Yes);
        m_ui.queueAnswer(Answer::Yes);
        EXPECT_EQ(manager().remove(u"Abierto"_s), ManagerOutcome::Refused);
        EXPECT_EQ(lastMessage(), m_inUse);
        EXPECT_TRUE(m_ui.eventsOf(Kind::Question).empty()); // refused before asking

        m_ui.queueAnswer(Answer::Yes); // for repair's question
        EXPECT_EQ(manager().repair(u"Abierto"_s), ManagerOutcome::Refused);
        EXPECT_EQ(lastMessage(), m_inUse);
        EXPECT_EQ(m_repairs, 0);

        EXPECT_EQ(manager().add(u"Abierto"_s), ManagerOutcome::Refused);
        EXPECT_EQ(lastMessage(), u"Ya existe un ejercicio con el nombre Abierto"_s);
    }
    expectIntact();
    EXPECT_EQ(manager().rename(u"Abierto"_s, u"Cerrado"_s), ManagerOutcome::Done); // once closed
}

TEST_F(InUseTest, OpenExerciseIsNotReplacedByAnInheritance) {
    test::ExerciseSeed{}.account("2101", "Proveedores").writeTo(file(u"Fuente"_s));
    {
        test::HolderProcess other(file(u"Abierto"_s));
        ASSERT_TRUE(other.holding());
        EXPECT_EQ(manager().inherit(u"Fuente"_s, u"Abierto"_s), ManagerOutcome::Refused);
        EXPECT_EQ(
            lastMessage(),
            u"No se puede copiar el plan de cuentas porque el archivo esta en uso. Debe cerrar "
            u"todas las ejecuciones de Zorv Contable y Zorv Gestion para realizar el proceso"_s);
    }
    expectIntact();
    EXPECT_EQ(column(file(u"Abierto"_s), "SELECT Numero FROM PlanCuentas"),
              std::vector<std::string>{"1101"});
}

TEST_F(InUseTest, ExerciseOpenElsewhereCanBeInheritedFrom) {
    test::HolderProcess other(file(u"Abierto"_s));
    ASSERT_TRUE(other.holding());
    ASSERT_EQ(manager().add(u"Nuevo"_s), ManagerOutcome::Done);
    ASSERT_EQ(manager().inherit(u"Abierto"_s, u"Nuevo"_s), ManagerOutcome::Done);
    EXPECT_EQ(column(file(u"Nuevo"_s), "SELECT Numero FROM PlanCuentas"),
              std::vector<std::string>{"1101"});
    EXPECT_EQ(column(file(u"Nuevo"_s), "SELECT Count(*) FROM Asientos_Items"),
              std::vector<std::string>{"0"});
}

TEST_F(InUseTest, ThisProcessCountsAsAnotherUser) {
    auto mine = test::openExercise(file(u"Abierto"_s)); // the exercise open in the main window
    EXPECT_EQ(manager().rename(u"Abierto"_s, u"Nuevo"_s), ManagerOutcome::Refused);
    EXPECT_EQ(lastMessage(), m_inUse);
    mine.reset();
    expectIntact();
}

} // namespace
} // namespace zorv
