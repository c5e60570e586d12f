// Opening, finding, listing and closing the main window's windows.
#include "ui/shell/open_windows.h"

#include <QAction>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <algorithm>

namespace zorv::ui {

namespace {

bool isOpen(const QWidget* frame) {
    return frame && frame->isVisible();
}

// A window of its own that the user works in (not a menu, tooltip or the like).
bool isWorkWindow(const QWidget* widget) {
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && widget->isVisible() && (type == Qt::Window || type == Qt::Dialog);
}

QString titleOf(const QWidget* frame) {
    const auto* sub = qobject_cast<const QMdiSubWindow*>(frame);
    const QWidget* window = sub && sub->widget() ? sub->widget() : frame;
    QString title = window->windowTitle();
    title.remove(QStringLiteral("[*]"));
    return title.isEmpty() ? window->objectName() : title;
}

} // namespace

OpenWindows::OpenWindows(QMdiArea& area, QWidget& owner)
    : QObject(&owner)
    , m_area(area)
    , m_owner(owner) {}

void OpenWindows::forget() {
    std::erase_if(m_opened, [](const Opened& o) { return !isOpen(o.frame); });
}

bool OpenWindows::bringForward(const QString& command) {
    forget();
    const auto found = std::find_if(m_opened.begin(), m_opened.end(),
                                    [&](const Opened& o) { return o.command == command; });
    if (found == m_opened.end()) return false;
    bringForward(found->frame);
    return true;
}

void OpenWindows::bringForward(QWidget* frame) {
    if (!isOpen(frame)) return;
    if (frame->isMinimized()) frame->showNormal();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) {
        m_area.setActiveSubWindow(sub);
        return;
    }
    frame->raise();
    frame->activateWindow();
}

void OpenWindows::show(const QString& command, QWidget* window, OpenMode mode) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (mode == OpenMode::Child) {
        QMdiSubWindow* sub = m_area.addSubWindow(window);
        m_opened.push_back({command, sub, window});
        sub->show();
        return;
    }
    window->setParent(&m_owner, window->windowFlags() | Qt::Window);
    auto* dialog = qobject_cast<QDialog*>(window);
    if (mode == OpenMode::Modal && dialog) {
        dialog->exec();
        return;
    }
    if (mode == OpenMode::Modal) window->setWindowModality(Qt::ApplicationModal);
    m_opened.push_back({command, window, window});
    window->show();
}

bool OpenWindows::closeAll() {
    m_area.closeAllSubWindows(); // each is asked once
    forget();
    for (const Opened& opened : std::vector<Opened>(m_opened))
        if (opened.frame && !qobject_cast<QMdiSubWindow*>(opened.frame.data()))
            opened.frame->close();
    forget();
    const QList<QMdiSubWindow*> subs = m_area.subWindowList();
    return m_opened.empty() && std::none_of(subs.begin(), subs.end(), isOpen);
}

std::vector<QWidget*> OpenWindows::list() const {
    std::vector<QWidget*> windows;
    for (QMdiSubWindow* sub : m_area.subWindowList(QMdiArea::CreationOrder))
        if (isOpen(sub)) windows.push_back(sub);
    // Separate windows, also those another window opened (report previews).
    for (QWidget* widget : m_owner.findChildren<QWidget*>())
        if (widget != &m_owner && isWorkWindow(widget)) windows.push_back(widget);
    return windows;
}

void OpenWindows::fillMenu(QMenu& menu) {
    menu.clear();
    int number = 0;
    for (QWidget* frame : list()) {
        const QString mnemonic = ++number < 10 ? QStringLiteral("&%1 ").arg(number) : QString();
        QAction* item = menu.addAction(mnemonic + titleOf(frame));
        item->setCheckable(true);
        item->setChecked(frame == m_area.activeSubWindow() ||
                         (frame->isWindow() && frame->isActiveWindow()));
        connect(item, &QAction::triggered, this,
                [this, frame = QPointer<QWidget>(frame)] { bringForward(frame); });
    }
    if (number == 0) menu.addAction(QStringLiteral("(Ninguna ventana abierta)"))->setEnabled(false);
    menu.addSeparator();
    const bool children = !m_area.subWindowList().isEmpty();
    QAction* cascade =
        menu.addAction(QStringLiteral("&Cascada"), &m_area, &QMdiArea::cascadeSubWindows);
    QAction* tile = menu.addAction(QStringLiteral("&Mosaico"), &m_area, &QMdiArea::tileSubWindows);
    cascade->setEnabled(children);
    tile->setEnabled(children);
}

} // namespace zorv::ui
