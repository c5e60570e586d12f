// The wait window: a framed white panel, centred on the screen or on its parent.
#include "ui/shell/wait_window.h"

#include "ui/shell/icons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace zorv::ui {

namespace {

QLabel* centredLabel(QWidget* parent, bool bold) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setBold(bold);
    if (bold) font.setPointSizeF(font.pointSizeF() * 1.15);
    label->setFont(font);
    return label;
}

} // namespace

WaitWindow::WaitWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_message(centredLabel(this, true))
    , m_second(centredLabel(this, false))
    , m_progress(new QProgressBar(this)) {
    setObjectName(QStringLiteral("frmMess"));
    m_message->setObjectName(QStringLiteral("lblMensaje"));
    m_second->setObjectName(QStringLiteral("lblMensaje2"));
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(440, 120);

    auto* logo = new QLabel(this);
    logo->setPixmap(picture(QStringLiteral("logo"), QSize(56, 56), devicePixelRatioF()));
    logo->setFixedSize(64, 64);
    logo->setAlignment(Qt::AlignCenter);

    m_progress->setVisible(false);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(10);

    auto* texts = new QVBoxLayout;
    texts->addStretch();
    texts->addWidget(m_message);
    texts->addWidget(m_second);
    texts->addWidget(m_progress);
    texts->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 12, 18, 12);
    layout->setSpacing(16);
    layout->addWidget(logo);
    layout->addLayout(texts, 1);
}

void WaitWindow::showNow(const QWidget* over) {
    const QWidget* anchor = over ? over->window() : nullptr;
    const QRect area = anchor && anchor->isVisible()
                           ? anchor->frameGeometry()
                           : QApplication::primaryScreen()->availableGeometry();
    move(area.center() - rect().center());
    show();
    raise();
    activateWindow();
    setFocus();
    paintNow();
}

void WaitWindow::setMessage(const QString& text) {
    m_message->setText(text);
    paintNow();
}

QString WaitWindow::message() const {
    return m_message->text();
}

QString WaitWindow::secondLine() const {
    return m_second->text();
}

void WaitWindow::setSecondLine(const QString& text) {
    m_second->setText(text);
}

void WaitWindow::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (!m_exitOnEsc) return;
    if (event->key() == Qt::Key_Escape)
        close();
    else
        m_second->setText(QStringLiteral("Pulse ESC para continuar..."));
}

void WaitWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(0x8a, 0x97, 0xaa));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void WaitWindow::paintNow() {
    if (!isVisible()) return;
    repaint();
    // Lets the window system show the new pixels before the caller's work resumes.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace zorv::ui
