// The panels of the status bar, left to right.
#include "ui/shell/status_strip.h"

#include "ui/shell/about_window.h"

#include <QDateTime>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace zorv::ui {

namespace {

// The place a storage mode starts with; any other text as it is.
QString storagePlace(const QString& storageMode) {
    for (const char* place : {"Disco local", "Carpeta de red", "Solo lectura"}) {
        const QString text = QString::fromUtf8(place);
        if (storageMode.startsWith(text)) return text;
    }
    return storageMode;
}

} // namespace

StatusStrip::StatusStrip(QWidget* parent)
    : QStatusBar(parent)
    , m_progress(new QProgressBar(this))
    , m_clock(new QTimer(this)) {
    setObjectName(QStringLiteral("StatusBar"));
    setSizeGripEnabled(false);
    m_panels[0] = addPanel(QStringLiteral("panel1"), 0);
    m_panels[1] = addPanel(QStringLiteral("panel2"), 1);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    m_progress->setVisible(false);
    m_progress->setMaximumHeight(16);
    addWidget(m_progress, 1);
    m_panels[2] = addPanel(QStringLiteral("panel3"), 0);
    m_panels[3] = addPanel(QStringLiteral("panel4"), 0);
    m_panels[4] = addPanel(QStringLiteral("panel5"), 0);

    panel(1)->setText(QStringLiteral("Zorv"));
    panel(5)->setText(versionText());
    showClock();
    connect(m_clock, &QTimer::timeout, this, &StatusStrip::showClock);
    m_clock->start(20 * 1000);
}

QLabel* StatusStrip::addPanel(const QString& name, int stretch) {
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setContentsMargins(6, 1, 6, 1);
    label->setMinimumWidth(60);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    addWidget(label, stretch);
    return label;
}

void StatusStrip::showExercise(const QString& name, const QString& storageMode) {
    panel(2)->setText(name);
    panel(3)->setText(storagePlace(storageMode));
    panel(3)->setToolTip(storageMode);
}

void StatusStrip::showClock() {
    panel(4)->setText(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy  HH:mm")));
}

} // namespace zorv::ui
