// The HTML report window: a browser above "&Imprimir" and "&Guardar".
#include "ui/html/html_window.h"

#include "core/reports/html_history.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace zorv::ui {

// The history folder is kept for "&Guardar"; the browser fills the window above the two buttons.
HtmlWindow::HtmlWindow(QString historyFolder, Interaction& ui, QWidget* parent)
    : QDialog(parent)
    , m_browser(new QTextBrowser(this))
    , m_historyFolder(std::move(historyFolder))
    , m_ui(ui) {
    setObjectName(QStringLiteral("frmHTML"));
    setWindowTitle(QStringLiteral("Informe"));
    auto* printButton = new QPushButton(QStringLiteral("&Imprimir"), this);
    printButton->setObjectName(QStringLiteral("cmdImprimir"));
    auto* saveButton = new QPushButton(QStringLiteral("&Guardar"), this);
    saveButton->setObjectName(QStringLiteral("cmdGuardar"));
    connect(printButton, &QPushButton::clicked, this, &HtmlWindow::print);
    connect(saveButton, &QPushButton::clicked, this, &HtmlWindow::saveCopy);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(printButton);
    buttons->addWidget(saveButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser, 1);
    layout->addLayout(buttons);
    resize(800, 600);
}

// An unreadable file returns false and leaves the shown file unchanged. Search paths point at the
// file's own folder so relative images resolve, and the content is read as UTF-8.
bool HtmlWindow::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    m_shownFile = path;
    m_browser->setSearchPaths({QFileInfo(path).absolutePath()});
    m_browser->setHtml(QString::fromUtf8(file.readAll()));
    return true;
}

// A load failure is ignored: the window still opens maximized and modal, and exec() blocks until
// it closes.
void HtmlWindow::showReport(const QString& path) {
    load(path);
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void HtmlWindow::print() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // The page is printed only when the print dialog is accepted.
    if (dialog.exec() == QDialog::Accepted) m_browser->print(&printer);
}

void HtmlWindow::saveCopy() {
    // With no file successfully loaded, "&Guardar" does nothing; otherwise the shown path and the
    // history folder go to saveToHistory.
    if (m_shownFile.isEmpty()) return;
    saveToHistory(m_shownFile, m_historyFolder, m_ui);
}

} // namespace zorv::ui
