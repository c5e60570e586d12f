// What the accounts window tests share: a window on an exercise database in a temporary
// folder, and typing as a user does (text with accents sent one character at a time) to
// whichever field has the focus.
#pragma once

#include "core/common/picker_texts.h"
#include "core/common/scripted_interaction.h"
#include "core/db/exercise_schema.h"
#include "core/exercise/exercise_services.h"
#include "jet/database.h"
#include "support/temp_dir.h"
#include "ui/ui_fixtures.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace zorv::test {

inline std::unique_ptr<jet::Database> exerciseIn(const TempDir& dir) {
    return createExerciseDatabase(QString::fromStdString(dir.file("Empresa.mdb")),
                                  databasePassword());
}

// Types `text` into the widget with the focus (or `widget`), one key per character.
inline void type(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The widget that has the keyboard now (the window's focus widget when the application
// has no active window, as on the offscreen platform before activation).
inline QWidget* focused(QWidget& window) {
    QWidget* w = QApplication::focusWidget();
    return w ? w : window.focusWidget();
}

// `Window` (made with the database, the interaction and the picker texts) on a fresh
// exercise, and the keys of a user at it. Fixtures add their rows, then call showWindow().
template <typename Window> class AccountsWindowTest : public testing::Test {
protected:
    void showWindow() { showActive(window); }
    QWidget* focus() { return focused(window); }
    void type(const QString& text) { test::type(focus(), text); }
    // Each key goes to the widget that has the focus when it is pressed.
    void press(Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(focus(), key);
    }
    // Types a code in the key field and leaves it with Enter.
    void enterCode(const QString& code) {
        type(code);
        press(Qt::Key_Return);
    }
    QStringList messages() const {
        QStringList texts;
        for (const auto& e : ui.eventsOf(ScriptedInteraction::Kind::Message))
            texts << e.text;
        return texts;
    }

    TempDir dir;
    std::unique_ptr<jet::Database> db = exerciseIn(dir);
    ScriptedInteraction ui;
    PickerTexts texts;
    Window window{ExerciseServices(*db), ui, &texts};
};

} // namespace zorv::test
