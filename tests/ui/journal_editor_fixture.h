// The entry editor's window-test fixture: an editor on a 2024 exercise (accounts 1 as a
// grouping account, 1101, 1102, 2101, 4101, 5101; type FC whose template is 5101 and 1102
// on the debit side and 2101 on the credit side), keys typed where the focus is, and the
// rows the exercise database holds.
#pragma once

#include "core/common/formats.h"
#include "core/common/scripted_interaction.h"
#include "core/exercise/exercise_context.h"
#include "core/journal/entry_store.h"
#include "jet/database.h"
#include "support/temp_dir.h"
#include "ui/journal/entry_editor_window.h"
#include "ui/journal/entry_grid.h"
#include "ui/ui_fixtures.h"

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace zorv::test {

using namespace Qt::StringLiterals;

std::unique_ptr<jet::Database> seededExercise(const TempDir& dir);
std::unique_ptr<jet::Database> scratchIn(const TempDir& dir);
// Opens the fixture's exercise (2024) and a scratch database of its own in `context`, as the
// program does before the main window opens its windows.
void openInContext(const TempDir& dir, ExerciseContext& context);

// An editor on a 2024 exercise whose today is 05/03/2024; the account tree answers from a
// queue and printing keeps what would be printed.
class EditorTest : public testing::Test {
public:
    void SetUp() override {
        window = std::make_unique<ui::EntryEditorWindow>(
            ui::EntryEditorServices{ExerciseServices(*db, scratch.get()), screen, &texts,
                                    u"Empresa 2024"_s},
            hooks());
        showActive(*window);
    }

    virtual ui::EntryEditorHooks hooks() {
        ui::EntryEditorHooks h;
        h.today = [] { return QDate(2024, 3, 5); };
        h.pickAccount = [this] { return pop(accountsPicked); };
        h.print = [this](const EntryPrintData& data) {
            printed.push_back(data);
            return true;
        };
        return h;
    }
    static QString pop(std::deque<QString>& queue) {
        if (queue.empty()) return {};
        QString front = queue.front();
        queue.pop_front();
        return front;
    }

    // Where a key goes: the focus of an open modal window, else the focus of the
    // application, else the editor's own focus (the offscreen platform does not give the
    // activation back to the editor when a modal window closes, as a desktop does).
    QWidget* focus() {
        if (QWidget* modal = QApplication::activeModalWidget())
            return modal->focusWidget() ? modal->focusWidget() : modal;
        if (QWidget* w = QApplication::focusWidget()) return w;
        return window->focusWidget() ? window->focusWidget() : window.get();
    }
    // Makes a modal window that just opened the active one: some keys (the arrows between
    // option buttons) act only in the active window.
    static void activate(QWidget* dialog) {
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog))
            ADD_FAILURE() << "the window did not become active";
    }
    void type(const QString& text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, focus(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void press(Qt::Key key, int times = 1, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(focus(), key, mods);
    }
    void enter() { press(Qt::Key_Return); }
    // Replaces the text of the field with the focus.
    void retype(const QString& text) {
        press(Qt::Key_A, 1, Qt::ControlModifier);
        type(text);
    }
    // From the number field: the number, then Enter through the date to the type.
    void openEntry(const QString& number) {
        retype(number);
        enter();
        enter();
    }

    QString cell(int row, int column) const { return window->model()->cell(row, column); }
    int rows() const { return window->model()->rowCount(); }
    int column() const { return window->grid()->currentIndex().column(); }
    int row() const { return window->grid()->currentIndex().row(); }
    QStringList messages() const {
        QStringList texts;
        for (const auto& e : screen.eventsOf(ScriptedInteraction::Kind::Message))
            texts << e.text;
        return texts;
    }
    QStringList questions() const {
        QStringList texts;
        for (const auto& e : screen.eventsOf(ScriptedInteraction::Kind::Question))
            texts << e.text;
        return texts;
    }
    qint64 count(const char* sql) {
        jet::Cursor c = db->query(sql);
        return c.next() ? c.value(0).toInt() : -1;
    }
    std::vector<std::string> stored(const char* sql) {
        std::vector<std::string> out;
        jet::Cursor c = db->query(sql);
        while (c.next()) {
            std::string row;
            for (int i = 0; i < int(c.columns().size()); ++i)
                row += (i ? "|" : "") + (c.value(i).isNull() ? "NULL" : c.value(i).toText());
            out.push_back(row);
        }
        return out;
    }
    qint64 saveEntry(qint64 number, const QString& debitAccount, const QString& creditAccount) {
        EntryStore store(*db, screen);
        EntryHeader header{number, *parseDate(u"10/03/2024"_s), u"Guardado"_s, {}, u"N"_s};
        return store
            .saveEntry(
                SaveMode::Add, header,
                {{debitAccount, {}, {}, {}, u"50"_s, {}}, {creditAccount, {}, {}, {}, {}, u"50"_s}})
            .number;
    }

    TempDir dir;
    std::unique_ptr<jet::Database> db = seededExercise(dir);
    std::unique_ptr<jet::Database> scratch = scratchIn(dir);
    ScriptedInteraction screen;
    PickerTexts texts;
    std::deque<QString> accountsPicked;
    std::vector<EntryPrintData> printed;
    std::unique_ptr<ui::EntryEditorWindow> window;
};

} // namespace zorv::test
