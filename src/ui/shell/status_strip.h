// The main window's status bar: five panels ("Zorv", the exercise name, how the exercise
// database is stored, the date and time, the version) and the progress bar that reports
// show in the same strip, hidden while no report runs.
#pragma once

#include <QStatusBar>

#include <array>

class QLabel;
class QProgressBar;
class QTimer;

namespace zorv::ui {

class StatusStrip : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusStrip(QWidget* parent = nullptr);

    // Panel 2 shows the exercise name, panel 3 where its database lies ("Disco local",
    // "Carpeta de red", "Solo lectura") without the journal mode, which "Acerca de" shows.
    void showExercise(const QString& name, const QString& storageMode);
    // Panel `number`, 1 to 5.
    QLabel* panel(int number) const { return m_panels.at(number - 1); }
    QProgressBar* progressBar() const { return m_progress; }

private:
    QLabel* addPanel(const QString& name, int stretch);
    void showClock();

    std::array<QLabel*, 5> m_panels{};
    QProgressBar* m_progress;
    QTimer* m_clock;
};

} // namespace zorv::ui
