// The QApplication every window test runs in, and the fixtures of ui_fixtures.h.
#include "ui/ui_fixtures.h"

#include "core/common/user_settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace zorv::test {

namespace {

// Windows need a QApplication; the offscreen platform unless the caller chose another.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The platform must be chosen before QApplication is constructed; a value the caller
        // already set is left alone.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    // QApplication keeps references to argc and argv, so both must outlive m_app. That is why they
    // are members rather than locals.
    int m_argc = 1;
    // Nine characters: the eight of "ui_tests" plus the terminating null.
    char m_name[9] = "ui_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

// Registering during static initialization makes the environment's SetUp run before any test.
// Google Test takes ownership of the environment object.
[[maybe_unused]] ::testing::Environment* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

DataDirectory::DataDirectory() {
    // Creates the Archivos folder before anything copies exercises into it.
    QDir(path()).mkpath(QStringLiteral("Archivos"));
    const QString target = path() + QStringLiteral("/Template.mdb");
    // QFile::copy refuses to overwrite an existing file. A failed copy is recorded as a test
    // failure without stopping the test.
    if (!QFile::copy(QStringLiteral(ZORV_TEMPLATE_PATH), target))
        ADD_FAILURE() << "cannot copy the template from " << ZORV_TEMPLATE_PATH;
}

QString DataDirectory::path() const {
    return QString::fromStdString(m_dir.path().string());
}

QString DataDirectory::exerciseFile(const QString& name) const {
    return path() + QStringLiteral("/Archivos/") + name + QStringLiteral(".mdb");
}

// Each exercise is a fresh copy of the template. Adding the same name twice fails, because the
// target file already exists.
void DataDirectory::addExercise(const QString& name) const {
    if (!QFile::copy(path() + QStringLiteral("/Template.mdb"), exerciseFile(name)))
        ADD_FAILURE() << "cannot add exercise " << name.toStdString();
}

QString databasePassword() {
    return UserSettings::defaultDatabasePassword();
}

// Polls for the dialog: a timer keeps running inside the dialog's nested event loop.
class ModalDriver::Poller : public QObject {
public:
    Poller(const char* className, std::function<void(QDialog*)> act)
        : m_className(className)
        , m_act(std::move(act)) {
        // A 5 ms timer keeps firing inside the dialog's own nested event loop, which is what lets
        // the action run while exec() is blocking.
        startTimer(5);
    }
    bool acted() const { return m_acted; }
    const char* className() const { return m_className; }

protected:
    void timerEvent(QTimerEvent* event) override {
        // inherits() also matches subclasses of the requested class. Any other modal widget is
        // ignored until the right one appears.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (m_acted || !dialog || !dialog->inherits(m_className)) return;
        // The flag is set and the timer stopped before acting. A tick that arrives re-entrantly
        // while the action closes the dialog then does nothing, so the action runs only once.
        m_acted = true;
        killTimer(event->timerId());
        m_act(dialog);
    }

private:
    const char* m_className;
    std::function<void(QDialog*)> m_act;
    bool m_acted = false;
};

// The poller has no parent; the destructor deletes it.
ModalDriver::ModalDriver(const char* className, std::function<void(QDialog*)> act)
    : m_poller(new Poller(className, std::move(act))) {}

ModalDriver::~ModalDriver() {
    // A driver that never acted means the expected dialog never opened, and that fails the test.
    if (!m_poller->acted()) ADD_FAILURE() << "no " << m_poller->className() << " opened";
    delete m_poller;
}

// Parented to `shown`, so the filter is deleted together with the widget it watches.
PressWhenShown::PressWhenShown(QWidget* shown, Qt::Key key)
    : QObject(shown)
    , m_key(key) {
    shown->installEventFilter(this);
}

bool PressWhenShown::eventFilter(QObject* watched, QEvent* event) {
    // The key press is deferred to the next turn of the event loop so that the widget finishes
    // showing first. It goes to the focused widget, or to `shown` when nothing has the focus.
    if (event->type() == QEvent::Show)
        QTimer::singleShot(0, this, [this, shown = static_cast<QWidget*>(watched)] {
            ++m_presses;
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : shown, m_key);
        });
    // Returning false lets the Show event carry on to the widget.
    return false;
}

void showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) ADD_FAILURE() << "the window did not become active";
}

void pressMnemonic(QWidget& window, Qt::Key key) {
    const QKeySequence sequence(QKeyCombination(Qt::AltModifier, key));
    QAbstractButton* target = nullptr;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->shortcut() == sequence && button->isVisible()) target = button;
    if (!target) {
        ADD_FAILURE() << "no button answers to " << sequence.toString().toStdString();
        return;
    }
    QTest::keyClick(&window, key, Qt::AltModifier);
    // A mnemonic click animates, so the button must be down right after the key, and the function
    // then waits until it is released.
    if (!target->isDown()) ADD_FAILURE() << sequence.toString().toStdString() << " did not press";
    if (!QTest::qWaitFor([target] { return !target->isDown(); }))
        ADD_FAILURE() << "the button stayed down";
}

} // namespace zorv::test
