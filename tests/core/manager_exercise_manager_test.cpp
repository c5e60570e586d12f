// The exercise manager on a real data directory: listing, the name rules, adding from the
// template, inheriting everything but the entries, deleting after two questions, renaming
// (never over another exercise) and repairing through the function it is given.
#include "core/common/scripted_interaction.h"
#include "core/db/exercise_schema.h"
#include "core/manager/exercise_manager.h"
#include "jet/error.h"
#include "manager_fixtures.h"
#include "printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zorv {
namespace {

using Kind = ScriptedInteraction::Kind;
using test::column;
using test::ExerciseSeed;

// Each test gets a fresh temporary data directory with exercises in its Archivos subfolder. m_ui
// records every question and message the manager shows, and answers questions from its queue.
class ManagerTest : public testing::Test {
protected:
    QString dataDirectory() const { return test::qPath(m_dir.path().string()); }
    QString folder() const { return dataDirectory() + u"/Archivos"_s; }
    QString file(const QString& name) const { return folder() + u'/' + name + u".mdb"_s; }

    // Without this file, add refuses with the "No existe el archivo" message, as
    // AddWithoutTemplateSaysSoAndMakesNothing checks.
    void makeTemplate() {
        createExerciseDatabase(dataDirectory() + u"/Template.mdb"_s, test::qPassword());
    }
    // An exercise with two accounts, two entries and the last entry number 2.
    void makeExercise(const QString& name) {
        // The folder is made here because no manager may have run yet to make it.
        QDir().mkpath(folder());
        // The two entries of 100 and 250 give four Asientos_Items rows and debits summing to 350,
        // the figures that later tests check for.
        ExerciseSeed{}
            .account("1101", "Caja")
            .account("4101", "Ventas")
            .entry(1, "1101", "4101", 100)
            .entry(2, "1101", "4101", 250)
            .lastEntry(2)
            .writeTo(file(name));
    }
    // Sorts case-sensitively, so the comparisons do not depend on the order that list() returns.
    QStringList sortedList() {
        QStringList names = manager().list();
        names.sort();
        return names;
    }
    // Every file of the exercise folder, hidden ones too, sorted.
    QStringList folderFiles() const {
        // Hidden files are included, so a leftover temporary copy or journal file makes the tests
        // that expect only the exercises fail.
        return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // A new manager is built on each call, but all share m_ui and m_reviews, so questions,
    // messages and reviews pile up across calls within one test. The repair function is empty
    // unless one is given.
    ExerciseManager manager(RepairFunction repair = {}) {
        return ExerciseManager({dataDirectory(), test::qPassword(), std::move(repair),
                                [this](const BookReview& review) { m_reviews.push_back(review); }},
                               m_ui);
    }
    // Only messages count here; the questions asked by remove and repair are read with
    // eventsOf(Kind::Question).
    std::vector<ScriptedInteraction::Event> messages() const {
        return m_ui.eventsOf(Kind::Message);
    }

    test::TempDir m_dir;
    ScriptedInteraction m_ui;
    std::vector<BookReview> m_reviews; // what the manager gave its presenter
};

// Listing a folder that does not exist returns nothing and creates it. The busy state must be off
// again afterwards.
TEST_F(ManagerTest, EmptyFolderListsNothingAndIsMade) {
    EXPECT_TRUE(manager().list().isEmpty());
    EXPECT_TRUE(QDir(folder()).exists());
    EXPECT_FALSE(m_ui.busy());
}

// Of these eleven files and one directory, only four names survive. Excluded are hidden names,
// other extensions, names with a .bak part before .mdb, the .ldb file and the directory.
TEST_F(ManagerTest, ListsMdbFilesInAnyCaseWithoutTheirExtension) {
    QDir().mkpath(folder());
    for (const QString& name :
         {u"Empresa.mdb"_s, u"VIEJA.MDB"_s, u"Mixta.Mdb"_s, u".Oculta.mdb"_s, u"notas.txt"_s,
          u"Copia.mdb.bak"_s, u"Empresa.ldb"_s, u"Empresa.bak.mdb"_s, u"Empresa.BAK2.mdb"_s,
          u"banco.mdb"_s, u".Empresa.mdb.tmp-1-0"_s})
        QFile(folder() + u'/' + name).open(QIODevice::WriteOnly);
    // A directory whose name ends in .mdb, which must not be listed as an exercise.
    QDir().mkpath(folder() + u"/Carpeta.mdb"_s);
    // Sorted without regard to case, whatever order the directory keeps them in; hidden
    // temporary files and backup copies are no exercises.
    EXPECT_EQ(manager().list(), (QStringList{u"banco"_s, u"Empresa"_s, u"Mixta"_s, u"VIEJA"_s}));
    // The path keeps the extension as it is on disk, uppercase here, not a rebuilt ".mdb".
    EXPECT_EQ(manager().databasePath(u"VIEJA"_s), folder() + u"/VIEJA.MDB"_s);
}

struct NameCase {
    const char* name;
    QString text;
    QString message; // empty: accepted
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class ExerciseNames : public testing::TestWithParam<NameCase> {};

// validateName returns the message of the first rule broken, or nothing. An accepted name
// therefore compares as an empty QString.
TEST_P(ExerciseNames, FollowTheNameDialogsRulesInOrder) {
    const auto message = ExerciseManager::validateName(GetParam().text);
    EXPECT_EQ(message.value_or(QString()), GetParam().message);
}

const QString kBlanks = u"No puede ingresar espacios"_s;
const QString kMissing = u"Falta ingresar el nombre de la base de datos"_s;

// The rows fix the order of the rules. Empty gives the missing-name message, but blanks alone give
// the blanks message. A blank wins over a forbidden character ("a &"). A backslash wins over a
// slash even when it comes later ("a/\\"), and a slash wins over an ampersand. Fifty characters
// pass and fifty-one do not.
const NameCase kNameCases[] = {
    {"plain", u"Empresa2024"_s, QString()},
    {"fifty_characters", QString(50, u'a'), QString()},
    {"accented", u"Compañía"_s, QString()},
    {"empty", QString(), kMissing},
    {"only_blanks", u"   "_s, kBlanks},
    {"leading_blank", u" Empresa"_s, kBlanks},
    {"inner_blank", u"Mi Empresa"_s, kBlanks},
    {"backslash", u"a\\b"_s, u"No puede ingresar el caracter (\\)"_s},
    {"slash", u"a/b"_s, u"No puede ingresar el caracter (/)"_s},
    {"ampersand", u"a&b"_s, u"No puede ingresar el caracter (&)"_s},
    {"blank_before_ampersand", u"a &"_s, kBlanks},
    {"backslash_before_slash", u"a/\\"_s, u"No puede ingresar el caracter (\\)"_s},
    {"slash_before_ampersand", u"&/"_s, u"No puede ingresar el caracter (/)"_s},
    {"fifty_one_characters", QString(51, u'a'), u"El nombre no puede tener más de 50 caracteres"_s},
};

// Each instance is named after its case label, e.g.
// Cases/ExerciseNames.FollowTheNameDialogsRulesInOrder/inner_blank.
INSTANTIATE_TEST_SUITE_P(Cases, ExerciseNames, testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The message names the full path of Template.mdb in the data directory. Nothing is created.
TEST_F(ManagerTest, AddWithoutTemplateSaysSoAndMakesNothing) {
    EXPECT_EQ(manager().add(u"Nueva"_s), ManagerOutcome::Refused);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text,
              u"No existe el archivo "_s + dataDirectory() +
                  u"/Template.mdb necesario para el correcto funcionamiento del sistema"_s);
    EXPECT_EQ(messages()[0].icon, Icon::Information);
    EXPECT_TRUE(manager().list().isEmpty());
}

// The copy carries the template's single Opciones row and leaves no other file in the folder,
// hidden ones included.
TEST_F(ManagerTest, AddCopiesTheTemplateAndRefusesANameInUse) {
    makeTemplate();
    ASSERT_EQ(manager().add(u"Nueva"_s), ManagerOutcome::Done);
    EXPECT_EQ(column(file(u"Nueva"_s), "SELECT Count(*) FROM Opciones"),
              std::vector<std::string>{"1"});
    EXPECT_EQ(folderFiles(), QStringList{u"Nueva.mdb"_s});
    // This row proves that the refused adds below do not overwrite the existing file.
    test::openExercise(file(u"Nueva"_s))->execute("INSERT INTO PlanCuentas (Numero) VALUES ('1')");

    // Names are compared without regard to case, and the message names the stored spelling "Nueva"
    // even when "NUEVA" was asked.
    for (const QString& again : {u"Nueva"_s, u"NUEVA"_s}) {
        EXPECT_EQ(manager().add(again), ManagerOutcome::Refused);
        EXPECT_EQ(messages().back().text, u"Ya existe un ejercicio con el nombre Nueva"_s);
    }
    EXPECT_EQ(column(file(u"Nueva"_s), "SELECT Numero FROM PlanCuentas"),
              std::vector<std::string>{"1"});
    // A name that breaks a rule is refused with the validation message, and the list stays at one
    // exercise.
    EXPECT_EQ(manager().add(u"Mal Nombre"_s), ManagerOutcome::Refused);
    EXPECT_EQ(messages().back().text, kBlanks);
    EXPECT_EQ(sortedList(), QStringList{u"Nueva"_s});
}

TEST_F(ManagerTest, InheritedExerciseHasTheChartButNoEntries) {
    makeTemplate();
    makeExercise(u"Fuente"_s);
    // The source stays open through the whole inherit, so inheriting must work while the source is
    // in use.
    auto sourceOpen = test::openExercise(file(u"Fuente"_s)); // someone works on it meanwhile
    ASSERT_EQ(manager().add(u"Nueva"_s), ManagerOutcome::Done);
    ASSERT_EQ(manager().inherit(u"Fuente"_s, u"Nueva"_s), ManagerOutcome::Done);

    const QString nueva = file(u"Nueva"_s);
    EXPECT_EQ(column(nueva, "SELECT Numero FROM PlanCuentas ORDER BY Numero"),
              (std::vector<std::string>{"1101", "4101"}));
    EXPECT_EQ(column(nueva, "SELECT Count(*) FROM Asientos"), std::vector<std::string>{"0"});
    EXPECT_EQ(column(nueva, "SELECT Count(*) FROM Asientos_Items"), std::vector<std::string>{"0"});
    // The last entry number restarts at 0, while the period keeps the seed's first date.
    EXPECT_EQ(column(nueva, "SELECT Asiento FROM Numeros"), std::vector<std::string>{"0"});
    EXPECT_EQ(column(nueva, "SELECT Format(EjerFecha1, 'dd/mm/yyyy') FROM Opciones"),
              std::vector<std::string>{"01/01/2024"});
    // The source keeps everything.
    EXPECT_EQ(column(file(u"Fuente"_s), "SELECT Count(*) FROM Asientos_Items"),
              std::vector<std::string>{"4"});
    EXPECT_EQ(column(file(u"Fuente"_s), "SELECT Asiento FROM Numeros"),
              std::vector<std::string>{"2"});

    ASSERT_EQ(messages().size(), 1u);
    // The source is named in uppercase in this message.
    EXPECT_EQ(messages()[0].text, u"La nueva base de datos ya heredo el plan de: \nFUENTE"_s);
    EXPECT_EQ(messages()[0].title, u"Heredando plan de Cuentas..."_s);
    EXPECT_EQ(messages()[0].icon, Icon::Information);
    // Closes the test's own connection before listing, so the folder then shows only what the
    // manager left: the two exercises and no temporary copy.
    sourceOpen.reset();
    EXPECT_EQ(folderFiles(), (QStringList{u"Fuente.mdb"_s, u"Nueva.mdb"_s}));
}

TEST_F(ManagerTest, InheritingFromItselfIsRefused) {
    makeTemplate();
    ASSERT_EQ(manager().add(u"Nueva"_s), ManagerOutcome::Done);
    EXPECT_EQ(manager().inherit(u"Nueva"_s, u"Nueva"_s), ManagerOutcome::Refused);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, u"La base de origen no puede ser igual que la base de destino"_s);
    EXPECT_EQ(messages()[0].icon, Icon::Information);
    EXPECT_EQ(sortedList(), QStringList{u"Nueva"_s});
}

// Dropping Numeros from the source makes inheriting fail after the new exercise has been made.
TEST_F(ManagerTest, FailedCleaningRemovesTheNewExercise) {
    makeTemplate();
    makeExercise(u"Rota"_s);
    test::openExercise(file(u"Rota"_s))->execute("DROP TABLE Numeros");
    ASSERT_EQ(manager().add(u"Nueva"_s), ManagerOutcome::Done);

    EXPECT_EQ(manager().inherit(u"Rota"_s, u"Nueva"_s), ManagerOutcome::Failed);
    const auto shown = messages();
    ASSERT_EQ(shown.size(), 3u);
    // The second message carries the database error text, which starts with its code and a dash.
    // The third is the general copy failure.
    EXPECT_TRUE(shown[1].text.startsWith(u"3078-"_s)) << shown[1].text.toStdString();
    EXPECT_EQ(shown[1].icon, Icon::Warning);
    EXPECT_EQ(shown[2].text, u"Se produjo un error al copiar el ejercicio"_s);
    EXPECT_EQ(shown[2].icon, Icon::Warning);
    // The half-made Nueva is removed, leaving only the source.
    EXPECT_EQ(folderFiles(), QStringList{u"Rota.mdb"_s});
}

// One deletion scenario: the answers queued in order, how many questions must be asked, and
// whether the file ends up gone.
struct DeleteCase {
    const char* name;
    std::vector<Answer> answers;
    std::size_t questions;
    bool deleted;
};

void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << c.name;
}

class ManagerDelete : public ManagerTest, public testing::WithParamInterface<DeleteCase> {};

// Deleting takes two Yes answers. A No at either question, or an empty answer queue, stops it with
// Declined, and no message is shown in any case.
TEST_P(ManagerDelete, TakesTwoYeses) {
    makeExercise(u"Empresa"_s);
    for (Answer a : GetParam().answers)
        m_ui.queueAnswer(a);
    const ManagerOutcome outcome = manager().remove(u"Empresa"_s);
    EXPECT_EQ(outcome, GetParam().deleted ? ManagerOutcome::Done : ManagerOutcome::Declined);
    const auto questions = m_ui.eventsOf(Kind::Question);
    ASSERT_EQ(questions.size(), GetParam().questions);
    EXPECT_EQ(questions[0].text, u"¿ Desea eliminar la base de datos Empresa ?"_s);
    EXPECT_EQ(questions[0].buttons, Buttons::YesNo);
    if (questions.size() > 1) {
        EXPECT_EQ(questions[1].text,
                  u"¿ ESTA REALMENTE SEGURO ? Perderá toda la información de ese archivo!"_s);
    }
    EXPECT_EQ(QFile::exists(file(u"Empresa"_s)), !GetParam().deleted);
    EXPECT_TRUE(messages().empty());
}

const DeleteCase kDeleteCases[] = {
    {"no_at_first", {Answer::No}, 1, false},
    {"nobody_answers", {}, 1, false},
    {"no_at_second", {Answer::Yes, Answer::No}, 2, false},
    {"yes_twice", {Answer::Yes, Answer::Yes}, 2, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, ManagerDelete, testing::ValuesIn(kDeleteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A -wal file beside the exercise is removed with it, so the folder ends empty.
TEST_F(ManagerTest, DeleteTakesTheJournalFilesAlong) {
    makeExercise(u"Empresa"_s);
    QFile(file(u"Empresa"_s) + u"-wal"_s).open(QIODevice::WriteOnly);
    m_ui.queueAnswer(Answer::Yes);
    m_ui.queueAnswer(Answer::Yes);
    ASSERT_EQ(manager().remove(u"Empresa"_s), ManagerOutcome::Done);
    EXPECT_TRUE(folderFiles().isEmpty()) << folderFiles().join(u' ').toStdString();
}

// Renaming keeps the whole content: the four entry items are still there under the new name, and
// no message is shown.
TEST_F(ManagerTest, RenameMovesTheFileWhole) {
    makeExercise(u"Empresa"_s);
    ASSERT_EQ(manager().rename(u"Empresa"_s, u"Empresa2024"_s), ManagerOutcome::Done);
    EXPECT_EQ(sortedList(), QStringList{u"Empresa2024"_s});
    EXPECT_EQ(column(file(u"Empresa2024"_s), "SELECT Count(*) FROM Asientos_Items"),
              std::vector<std::string>{"4"});
    EXPECT_TRUE(messages().empty());
}

// Same name: the result is Done, yet the file is not touched (same modification time) and no copy
// is left behind.
TEST_F(ManagerTest, RenameToTheSameNameLeavesItUnchanged) {
    makeExercise(u"Empresa"_s);
    const QDateTime before = QFileInfo(file(u"Empresa"_s)).lastModified();
    EXPECT_EQ(manager().rename(u"Empresa"_s, u"Empresa"_s), ManagerOutcome::Done);
    EXPECT_EQ(folderFiles(), QStringList{u"Empresa.mdb"_s});
    EXPECT_EQ(QFileInfo(file(u"Empresa"_s)).lastModified(), before);
    EXPECT_EQ(column(file(u"Empresa"_s), "SELECT Count(*) FROM Asientos_Items"),
              std::vector<std::string>{"4"});
}

TEST_F(ManagerTest, RenameNeverReplacesAnotherExercise) {
    makeExercise(u"Empresa"_s);
    makeExercise(u"Otra"_s);
    // Otra now holds one entry instead of two, so if Empresa had replaced it the count below would
    // read 2.
    test::openExercise(file(u"Otra"_s))->execute("DELETE * FROM Asientos WHERE Asiento = 2");
    for (const QString& target : {u"Otra"_s, u"OTRA"_s}) {
        EXPECT_EQ(manager().rename(u"Empresa"_s, target), ManagerOutcome::Refused);
        EXPECT_EQ(messages().back().text, u"Ya existe un ejercicio con el nombre Otra"_s);
    }
    // The temporary name of the copy-and-delete way of renaming is no exercise of its own.
    makeExercise(u"Empresa2"_s);
    EXPECT_EQ(manager().rename(u"Empresa"_s, u"Nueva"_s), ManagerOutcome::Done);
    EXPECT_EQ(sortedList(), (QStringList{u"Empresa2"_s, u"Nueva"_s, u"Otra"_s}));
    EXPECT_EQ(column(file(u"Otra"_s), "SELECT Count(*) FROM Asientos"),
              std::vector<std::string>{"1"});
    EXPECT_EQ(column(file(u"Empresa2"_s), "SELECT Count(*) FROM Asientos"),
              std::vector<std::string>{"2"});
    // Only the case of the name changes.
    EXPECT_EQ(manager().rename(u"Nueva"_s, u"NUEVA"_s), ManagerOutcome::Done);
    EXPECT_EQ(sortedList(), (QStringList{u"Empresa2"_s, u"NUEVA"_s, u"Otra"_s}));
}

TEST_F(ManagerTest, RepairAsksThenRunsTheRepairAndSaysHowItWent) {
    makeExercise(u"Empresa"_s);
    QStringList repaired;
    bool failing = false;
    // The function fails on demand with a jet::Error. Otherwise it records the path and returns an
    // empty text, after which the message is exactly "Base de datos reparada".
    auto repair = [&](const QString& path) {
        if (failing) throw jet::Error(jet::kErrNotDatabase, "El archivo no es una base de datos.");
        repaired << path;
        return QString();
    };
    m_ui.queueAnswer(Answer::No);
    // A No at the question means the repair function is never called.
    EXPECT_EQ(manager(repair).repair(u"Empresa"_s), ManagerOutcome::Declined);
    EXPECT_TRUE(repaired.isEmpty());

    m_ui.queueAnswer(Answer::Yes);
    EXPECT_EQ(manager(repair).repair(u"Empresa"_s), ManagerOutcome::Done);
    EXPECT_EQ(repaired, QStringList{file(u"Empresa"_s)});
    EXPECT_EQ(messages().back().text, u"Base de datos reparada"_s);
    EXPECT_EQ(messages().back().icon, Icon::Information);

    failing = true;
    m_ui.queueAnswer(Answer::Yes);
    // A thrown error gives Failed, with the error's own text under a fixed title and the Error
    // icon.
    EXPECT_EQ(manager(repair).repair(u"Empresa"_s), ManagerOutcome::Failed);
    EXPECT_EQ(messages().back().text, u"El archivo no es una base de datos."_s);
    EXPECT_EQ(messages().back().title, u"Imposible reparar la base de datos"_s);
    EXPECT_EQ(messages().back().icon, Icon::Error);
    EXPECT_EQ(m_ui.eventsOf(Kind::Question)[0].text, u"¿ Reparar la base de datos ?"_s);
    EXPECT_FALSE(m_ui.busy());
}

// With no repair function given, the default repair runs. Its note follows the success line and
// gives a kept copy under Archivos/Reparaciones.
TEST_F(ManagerTest, RepairRewritesTheExerciseAndKeepsTheOriginal) {
    makeExercise(u"Empresa"_s);
    m_ui.queueAnswer(Answer::Yes);
    EXPECT_EQ(manager().repair(u"Empresa"_s), ManagerOutcome::Done);
    const QString note = messages().back().text;
    EXPECT_TRUE(note.startsWith(u"Base de datos reparada\nLa base de datos no tenía daños"_s))
        << note.toStdString();
    EXPECT_TRUE(note.contains(folder() + u"/Reparaciones/Empresa-"_s)) << note.toStdString();
    // The debits still add up to 350 (100 + 250).
    EXPECT_EQ(column(file(u"Empresa"_s), "SELECT Sum(Debe) FROM Asientos_Items"),
              std::vector<std::string>{"350"});
    // The kept copy sits in a subfolder, so it does not appear in the list.
    EXPECT_EQ(manager().list(), QStringList{u"Empresa"_s}) << "the kept original is no exercise";
    EXPECT_TRUE(m_reviews.empty()) << "a book that checks clean needs no second word";
}

// Two balanced entries whose debits add up past the currency range: no entry is to blame,
// so the repair keeps them and the review names the problem that remains.
TEST_F(ManagerTest, RepairShowsWhatTheBookCheckStillFinds) {
    makeExercise(u"Empresa"_s);
    {
        auto db = test::openExercise(file(u"Empresa"_s));
        // Each debit and each credit becomes 900000000000000, so the two entries still balance,
        // while the debits add up to 1800000000000000.
        db->execute("UPDATE Asientos_Items SET Debe = 900000000000000 WHERE Debe <> 0");
        db->execute("UPDATE Asientos_Items SET Haber = 900000000000000 WHERE Haber <> 0");
    }
    m_ui.queueAnswer(Answer::Yes);
    // Blanks around the name are dropped: the review names "Empresa" without them.
    EXPECT_EQ(manager().repair(u" Empresa "_s), ManagerOutcome::Done);
    EXPECT_TRUE(messages().back().text.startsWith(u"Base de datos reparada\n"_s));
    ASSERT_EQ(m_reviews.size(), 1u);
    EXPECT_EQ(m_reviews[0].after, u"la reparación de Empresa"_s);
    ASSERT_EQ(m_reviews[0].problems.size(), 1u);
    EXPECT_EQ(problemText(m_reviews[0].problems[0]),
              u"la suma de los importes del ejercicio excede el rango de la moneda"_s);
    // Both entries are kept, since no single entry is to blame.
    EXPECT_EQ(column(file(u"Empresa"_s), "SELECT Count(*) FROM Asientos"),
              std::vector<std::string>{"2"});
}

TEST_F(ManagerTest, NamesOutsideTheExerciseFolderAreNoExercises) {
    makeTemplate();
    makeExercise(u"Empresa"_s);
    m_ui.queueAnswer(Answer::Yes);
    m_ui.queueAnswer(Answer::Yes);
    // "../Template" points outside Archivos and is refused even though two Yes answers are queued.
    // Template.mdb survives both the delete and the rename.
    EXPECT_EQ(manager().remove(u"../Template"_s), ManagerOutcome::Refused);
    EXPECT_EQ(manager().rename(u"../Template"_s, u"Robado"_s), ManagerOutcome::Refused);
    EXPECT_EQ(messages().back().text, u"No existe el ejercicio ../Template"_s);
    EXPECT_TRUE(QFile::exists(dataDirectory() + u"/Template.mdb"_s));
}

} // namespace
} // namespace zorv
