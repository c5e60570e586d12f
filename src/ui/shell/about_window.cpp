// The about window's layout: the logo at the left, the title and version at the right.
#include "ui/shell/about_window.h"

#include "ui/shell/icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorv::ui {

QString versionText() {
    return QStringLiteral("Versión ") + QStringLiteral(ZORV_VERSION_TEXT);
}

namespace {

QLabel* titleLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lblTitle"));
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 2);
    label->setFont(font);
    return label;
}

QWidget* separatorLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

AboutWindow::AboutWindow(const QString& programTitle, const QString& storage, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Acerca de ") + programTitle);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* logo = new QLabel(this);
    logo->setPixmap(picture(QStringLiteral("logo"), QSize(72, 72), devicePixelRatioF()));
    logo->setAlignment(Qt::AlignTop);

    auto* version = new QLabel(versionText(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto* purpose = new QLabel(
        QStringLiteral("Contabilidad por partida doble para empresas argentinas."), this);
    purpose->setWordWrap(true);
    auto* stored = new QLabel(QStringLiteral("Base de datos: ") + storage, this);
    stored->setObjectName(QStringLiteral("lblStorage"));
    stored->setWordWrap(true);
    stored->setVisible(!storage.isEmpty());

    auto* texts = new QVBoxLayout;
    texts->addWidget(titleLabel(programTitle, this));
    texts->addWidget(version);
    texts->addSpacing(8);
    texts->addWidget(purpose);
    texts->addWidget(stored);
    texts->addStretch();

    auto* top = new QHBoxLayout;
    top->setSpacing(20);
    top->addWidget(logo);
    top->addLayout(texts, 1);

    // "Aceptar" answers both Enter (default) and Esc (cancel): either closes the window.
    auto* ok = new QPushButton(QStringLiteral("Aceptar"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 14);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addWidget(separatorLine(this));
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(420, 200)));
}

} // namespace zorv::ui
