// The windows the main window has opened, one per command: asking for a command whose
// window is still open brings that window forward instead of opening a copy (two entry
// editors would propose the same number). It also lists them for the "Ventana" menu and
// closes them all when the exercise changes or the program ends.
#pragma once

#include "ui/shell/menu_table.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QMdiArea;
class QMenu;
class QWidget;

namespace zorv::ui {

class OpenWindows : public QObject {
    Q_OBJECT
public:
    // `area` holds the child windows; `owner` (the main window) parents the others.
    OpenWindows(QMdiArea& area, QWidget& owner);

    // Brings the open window of `command` to the front; false when none is open.
    bool bringForward(const QString& command);
    // Shows `window`, just made for `command`, as `mode` says; it is deleted when closed.
    // A modal dialog runs to its end here.
    void show(const QString& command, QWidget* window, OpenMode mode);
    // Closes every open window; each may ask first (an editor with unsaved lines) and
    // refuse. False when one is still open.
    bool closeAll();
    // The windows open now, child windows first, in the order they were opened.
    std::vector<QWidget*> list() const;
    // Replaces the items of `menu` with one per open window (checked: the active one)
    // and the arrangement of the child windows.
    void fillMenu(QMenu& menu);

private:
    struct Opened {
        QString command;
        QPointer<QWidget> frame; // the sub-window of a child window, else the window
        QPointer<QWidget> window;
    };
    void forget();
    void bringForward(QWidget* frame);

    QMdiArea& m_area;
    QWidget& m_owner;
    std::vector<Opened> m_opened;
};

} // namespace zorv::ui
