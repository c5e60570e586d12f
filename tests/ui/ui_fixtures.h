// Shared pieces of the window tests: the QApplication, a data directory holding the
// empty template and some exercises, and a way to act on a modal dialog once it opens.
#pragma once

#include "support/temp_dir.h"

#include <QDialog>
#include <QString>

#include <functional>

namespace zorv::test {

// A data directory in a temporary folder: Template.mdb (the one the build writes) and the
// exercise folder Archivos.
class DataDirectory {
public:
    DataDirectory();
    QString path() const;
    QString exerciseFile(const QString& name) const; // Archivos/<name>.mdb
    // An exercise that is a copy of the template.
    void addExercise(const QString& name) const;

private:
    TempDir m_dir;
};

// The exercise databases' password.
QString databasePassword();

// Acts on the first modal dialog of class T to open while it lives, from inside that
// dialog's own event loop: declare it, then do what opens the dialog. It fails the test
// when it is destroyed without having acted.
class ModalDriver {
public:
    ModalDriver(const char* className, std::function<void(QDialog*)> act);
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

private:
    class Poller;
    Poller* m_poller;
};

template <typename T> class WhenDialogOpens : public ModalDriver {
public:
    explicit WhenDialogOpens(std::function<void(T*)> act)
        : ModalDriver(T::staticMetaObject.className(),
                      [act](QDialog* dialog) { act(static_cast<T*>(dialog)); }) {}
};

// Shows `window` and makes it the active window, so its shortcuts work.
void showActive(QWidget& window);

// Presses `key` on the focused widget as soon as `shown` appears (a running window's
// "Interrumpir Proceso"), as a user would; the key is taken at the work's first step.
// Counts how often it pressed.
class PressWhenShown : public QObject {
public:
    PressWhenShown(QWidget* shown, Qt::Key key);
    int presses() const { return m_presses; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Qt::Key m_key;
    int m_presses = 0;
};

// Presses Alt+`key` in the active window, as a user does for a button's underlined letter,
// and returns once the button has clicked (a button animates such a click for a moment).
// Fails the test when no button of `window` answers to it.
void pressMnemonic(QWidget& window, Qt::Key key);

} // namespace zorv::test
