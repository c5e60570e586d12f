// The maintenance-window pattern on a small window over a map of codes to names: add and
// modify modes with their captions and bars, the modify button, saving, deleting with and
// without the question, Esc and Enter in the key field, and the key's lookup.
#include "core/common/retry.h"
#include "core/common/scripted_interaction.h"
#include "ui/ui_fixtures.h"
#include "ui/widgets/maintenance_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace Qt::StringLiterals;

namespace zorv::ui {
namespace {

// These are the fields a refusal can point at: a refused save puts the focus in the field named
// here.
enum class NameField { Code, Name };
using NameResult = MaintenanceResult<NameField>;

// A window of one name field over `records`, answering as a service would: a blank name is
// refused, the key "LOCK" is locked and the user gives up at the retry question.
class NamesWindow : public MaintenanceWindow {
    // A reference to the fixture's map, so the window must not outlive the fixture.
    std::map<QString, QString>& m_records;

public:
    // An empty deleteQuestion means delete runs without asking. The tests expect the key to take
    // at most 4 characters.
    NamesWindow(std::map<QString, QString>& records, Interaction& ui, QString deleteQuestion = {})
        : MaintenanceWindow({.objectName = u"frmActuNombres"_s,
                             .caption = u"Nombres"_s,
                             .keyLabel = u"&Código:"_s,
                             .keyMaxLength = 4,
                             .deleteQuestion = std::move(deleteQuestion)},
                            ui)
        , m_records(records)
        , name(new QLineEdit(form()))
        , note(new QLineEdit(form())) {
        name->setObjectName(u"txtNombre"_s);
        addRow(u"No&mbre:"_s, name);
        addRow(u"Nota:"_s, note);
    }
    QLineEdit* name;
    QLineEdit* note;
    std::optional<SaveMode> savedAs;

protected:
    // The key "LOCK" throws RetryCancelled, as giving up at the retry question would. An unknown
    // key returns false and a known one fills name and returns true. The tests show false leads to
    // add mode and true to modify mode. The note is never loaded, so it stays as clearRecord left
    // it.
    bool loadRecord(const QString& key) override {
        if (key == u"LOCK") throw RetryCancelled{jet::Error(3260, "bloqueado")};
        const auto found = m_records.find(key);
        if (found == m_records.end()) return false;
        name->setText(found->second);
        return true;
    }
    // Empties both inputs. Esc relies on this to leave the name blank.
    void clearRecord() override {
        name->clear();
        note->clear();
    }
    // The save mode is recorded before store runs, so it is set even when the save is refused: Add
    // in the refusal test.
    SaveOutcome saveRecord() override {
        savedAs = saveMode();
        return saveOutcome(store(), name);
    }
    // "A1" is refused with "En uso" pointing at the code field, so the tests can check that a
    // refusal keeps the record. Any other key is erased from the map.
    bool deleteRecord() override {
        if (key() == u"A1") return deleteOutcome(NameResult::refused(NameField::Code, u"En uso"_s));
        m_records.erase(key());
        return deleteOutcome(NameResult::done());
    }
    // The input the tests expect to hold the focus after entering add mode or pressing modify.
    QWidget* firstInput() const override { return name; }

private:
    // A blank key gives the Blank status and stores nothing. An empty name is refused and points
    // at Name. Otherwise `m_records[key()]` inserts or overwrites, so add and modify take the same
    // path. The note is never stored.
    NameResult store() {
        if (key().trimmed().isEmpty()) return NameResult::with(MaintenanceStatus::Blank);
        if (name->text().isEmpty())
            return NameResult::refused(NameField::Name, u"Falta el nombre"_s);
        m_records[key()] = name->text();
        return NameResult::done();
    }
};

class MaintenanceTest : public testing::Test {
protected:
    // The map is rebuilt for each test, so deletes and saves in one test do not leak into another.
    MaintenanceTest() { records = {{u"A1"_s, u"Caja"_s}, {u"B2"_s, u"Bancos"_s}}; }
    // Builds the window over the fixture's map and interaction and shows it active so focus checks
    // work.
    std::unique_ptr<NamesWindow> open(const QString& question = {}) {
        auto window = std::make_unique<NamesWindow>(records, ui, question);
        test::showActive(*window);
        return window;
    }
    // Selects all first so the typed code replaces any key already in the field. Return then
    // submits it.
    static void typeKey(NamesWindow& window, const QString& code) {
        QLineEdit* key = window.keyField()->lineEdit();
        key->setFocus();
        key->selectAll();
        QTest::keyClicks(key, code);
        QTest::keyClick(key, Qt::Key_Return);
    }
    std::map<QString, QString> records;
    ScriptedInteraction ui;
};

// A new window must wait in key entry with the key focused and neither bar shown.
TEST_F(MaintenanceTest, OpensWaitingForAKeyWithBothBarsHidden) {
    auto window = open();
    EXPECT_EQ(window->windowTitle(), u"Nombres"_s);
    EXPECT_EQ(window->mode(), MaintenanceWindow::Mode::KeyEntry);
    EXPECT_TRUE(window->keyField()->lineEdit()->hasFocus());
    EXPECT_FALSE(window->confirmBarShown());
    EXPECT_FALSE(window->modifyBarShown());
    EXPECT_EQ(window->keyField()->lineEdit()->maxLength(), 4);
    // The key stands in the column of the fields below it.
    EXPECT_EQ(window->keyField()->mapTo(window.get(), QPoint()).x(),
              window->name->mapTo(window.get(), QPoint()).x());
}

// The unknown key C3 gives add mode with " (ALTA)" in the caption. Enter walks name, then note,
// then the save button. Saving stores the record and goes back to an empty key.
TEST_F(MaintenanceTest, AnUnknownKeyEntersAddModeAndSavingAddsTheRecord) {
    auto window = open();
    typeKey(*window, u"C3"_s);
    EXPECT_EQ(window->windowTitle(), u"Nombres (ALTA)"_s);
    EXPECT_TRUE(window->confirmBarShown());
    EXPECT_FALSE(window->modifyBarShown());
    EXPECT_TRUE(window->name->hasFocus());
    QTest::keyClicks(window->name, u"Valores"_s);
    QTest::keyClick(window->name, Qt::Key_Return);
    EXPECT_TRUE(window->note->hasFocus());
    QTest::keyClick(window->note, Qt::Key_Return); // on to the save button
    ASSERT_TRUE(window->confirmButton()->hasFocus());
    QTest::keyClick(window->confirmButton(), Qt::Key_Return);
    EXPECT_EQ(records[u"C3"_s], u"Valores"_s);
    EXPECT_EQ(window->mode(), MaintenanceWindow::Mode::KeyEntry);
    EXPECT_EQ(window->key(), u""_s);
    EXPECT_TRUE(window->keyField()->lineEdit()->hasFocus());
    EXPECT_FALSE(window->confirmBarShown());
}

// A1 opens in modify mode with the name loaded but disabled and the modify button focused.
// Pressing it enables the inputs and disables the key. Saving overwrites the name and turns the
// key back on.
TEST_F(MaintenanceTest, AKnownKeyIsShownLockedUntilModify) {
    auto window = open();
    typeKey(*window, u"A1"_s);
    EXPECT_EQ(window->windowTitle(), u"Nombres (MODIFICACION)"_s);
    EXPECT_EQ(window->name->text(), u"Caja"_s);
    EXPECT_FALSE(window->name->isEnabled());
    EXPECT_TRUE(window->modifyBarShown());
    ASSERT_TRUE(window->modifyButton()->hasFocus());
    QTest::keyClick(window->modifyButton(), Qt::Key_Return);
    EXPECT_TRUE(window->name->isEnabled());
    EXPECT_FALSE(window->keyField()->isEnabled());
    EXPECT_TRUE(window->confirmBarShown());
    EXPECT_TRUE(window->name->hasFocus());
    window->name->selectAll();
    QTest::keyClicks(window->name, u"Caja chica"_s);
    QTest::mouseClick(window->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(records[u"A1"_s], u"Caja chica"_s);
    EXPECT_EQ(window->savedAs, SaveMode::Modify);
    EXPECT_TRUE(window->keyField()->isEnabled());
}

// Only the note is typed, so store refuses the empty name. The expected result is one warning, the
// focus in name, add mode kept, the note text kept and nothing written.
TEST_F(MaintenanceTest, ARefusedSaveIsToldWithTheFocusInItsFieldAndKeepsTheForm) {
    auto window = open();
    typeKey(*window, u"C3"_s);
    QTest::keyClicks(window->note, u"x"_s);
    QTest::mouseClick(window->confirmButton(), Qt::LeftButton);
    ASSERT_EQ(ui.eventsOf(ScriptedInteraction::Kind::Message).size(), 1u);
    EXPECT_EQ(ui.events().back().text, u"Falta el nombre"_s);
    EXPECT_EQ(ui.events().back().icon, Icon::Warning);
    EXPECT_TRUE(window->name->hasFocus());
    EXPECT_EQ(window->savedAs, SaveMode::Add);
    EXPECT_EQ(window->mode(), MaintenanceWindow::Mode::Adding);
    EXPECT_EQ(window->note->text(), u"x"_s);
    EXPECT_EQ(records.count(u"C3"_s), 0u);
}

// No question is configured, so deleteRecord runs at once, refuses A1 and reports one message. The
// window stays in modify mode with the record shown.
TEST_F(MaintenanceTest, ARefusedDeleteIsToldAndKeepsTheRecordShown) {
    auto window = open();
    typeKey(*window, u"A1"_s);
    QTest::mouseClick(window->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(ui.eventsOf(ScriptedInteraction::Kind::Message).size(), 1u);
    EXPECT_EQ(records.count(u"A1"_s), 1u);
    EXPECT_EQ(window->mode(), MaintenanceWindow::Mode::Modifying);
    EXPECT_EQ(window->name->text(), u"Caja"_s);
}

TEST_F(MaintenanceTest, GivingUpAtTheRetryQuestionWhileLoadingGoesBackToTheKey) {
    auto window = open();
    typeKey(*window, u"LOCK"_s);
    // Lets any work queued by giving up run before the state is read.
    QApplication::processEvents();
    EXPECT_EQ(window->mode(), MaintenanceWindow::Mode::KeyEntry);
    EXPECT_EQ(window->key(), u""_s);
    EXPECT_TRUE(window->keyField()->lineEdit()->hasFocus());
    EXPECT_FALSE(window->confirmBarShown() || window->modifyBarShown());
}

// The window is given a question, so every delete asks first. Two clicks give two recorded
// questions.
TEST_F(MaintenanceTest, DeletingAsksFirstWhenTheWindowHasAQuestion) {
    auto window = open(u"¿ Desea eliminar el nombre ?"_s);
    typeKey(*window, u"B2"_s);
    QTest::mouseClick(window->deleteButton(), Qt::LeftButton); // nobody answers: No
    EXPECT_EQ(records.count(u"B2"_s), 1u);
    EXPECT_EQ(window->mode(), MaintenanceWindow::Mode::Modifying);
    // Answers Yes to the next question only, so the second click deletes B2 and goes back to key
    // entry.
    ui.queueAnswer(Answer::Yes);
    QTest::mouseClick(window->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(records.count(u"B2"_s), 0u);
    EXPECT_EQ(window->mode(), MaintenanceWindow::Mode::KeyEntry);
    const auto questions = ui.eventsOf(ScriptedInteraction::Kind::Question);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].text, u"¿ Desea eliminar el nombre ?"_s);
}

// Esc in an input drops the record and the key and goes back to key entry. Esc in the key field
// then closes the window.
TEST_F(MaintenanceTest, EscInAFieldResetsAndEscInTheKeyCloses) {
    auto window = open();
    typeKey(*window, u"C3"_s);
    QTest::keyClicks(window->name, u"borrador"_s);
    QTest::keyClick(window->name, Qt::Key_Escape);
    EXPECT_EQ(window->mode(), MaintenanceWindow::Mode::KeyEntry);
    EXPECT_EQ(window->name->text(), u""_s);
    EXPECT_EQ(window->key(), u""_s);
    EXPECT_TRUE(window->keyField()->lineEdit()->hasFocus());
    EXPECT_FALSE(window->confirmBarShown() || window->modifyBarShown());
    QTest::keyClick(window->keyField()->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MaintenanceTest, EnterOnAnEmptyKeyClosesTheSubWindow) {
    QMdiArea area;
    auto* window = new NamesWindow(records, ui);
    QMdiSubWindow* sub = area.addSubWindow(window);
    // Without this, closing would delete the subwindow and `sub` could not be checked afterwards.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    area.show();
    sub->show();
    window->keyField()->setFocus();
    // Return on an empty key must close the enclosing subwindow, not only the inner widget.
    QTest::keyClick(window->keyField()->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(sub->isVisible());
}

// F1 in the key field runs its lookup. The chosen "B2" is loaded as if typed, which gives modify
// mode with its name shown.
TEST_F(MaintenanceTest, TheKeysLookupLoadsTheChosenRecord) {
    auto window = open();
    window->keyField()->setLookup([] { return u"B2"_s; });
    QTest::keyClick(window->keyField()->lineEdit(), Qt::Key_F1);
    EXPECT_EQ(window->key(), u"B2"_s);
    EXPECT_EQ(window->name->text(), u"Bancos"_s);
    EXPECT_EQ(window->mode(), MaintenanceWindow::Mode::Modifying);
}

} // namespace
} // namespace zorv::ui
