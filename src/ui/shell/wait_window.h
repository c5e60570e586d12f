// frmMess, the wait window shown during long operations: the logo, a bold message line, a
// second line and a progress bar kept hidden. It has no title bar and no task-bar entry.
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace zorv::ui {

class WaitWindow : public QWidget {
    Q_OBJECT
public:
    explicit WaitWindow(QWidget* parent = nullptr);

    // Mostrar: shows without blocking, centred on `over` (or the screen), and paints at
    // once, so the message is seen even when the caller keeps the event loop busy.
    void showNow(const QWidget* over = nullptr);
    // Mensaje: replaces the bold line and paints at once.
    void setMessage(const QString& text);
    // Cerrar.
    void closeNow() { close(); }

    QString message() const;
    QString secondLine() const;
    void setSecondLine(const QString& text);
    QProgressBar* progressBar() const { return m_progress; }

    // ExitOnESC: when set, Esc closes the window and any other key puts "Pulse ESC para
    // continuar..." in the second line; when clear, keys are ignored. Either way no key
    // reaches the windows below.
    bool exitOnEsc() const { return m_exitOnEsc; }
    void setExitOnEsc(bool on) { m_exitOnEsc = on; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintNow();

    QLabel* m_message;
    QLabel* m_second;
    QProgressBar* m_progress;
    bool m_exitOnEsc = false;
};

} // namespace zorv::ui
