// What the widget and window tests share beyond ui_fixtures.h: a double click as a mouse
// makes it, a modal driver that never leaves its dialog waiting, and where the keyboard
// goes back to once a modal picker has closed.
#pragma once

#include "ui/ui_fixtures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace zorv::test {

// Double-clicks `point` of `view`'s viewport as a mouse does: press, release, the double
// click, release. (QTest::mouseDClick alone sends no press, and item views then ignore it.)
inline void doubleClick(QAbstractItemView* view, QPoint point) {
    QWidget* viewport = view->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, point);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, point);
}

// Acts on the first modal T to open, like WhenDialogOpens; when the act leaves the dialog
// open, the test fails and the dialog is closed, so a wrong act cannot hang the run.
template <typename T> class Answering : public WhenDialogOpens<T> {
public:
    explicit Answering(std::function<void(T*)> act)
        : WhenDialogOpens<T>([act](T* dialog) {
            act(dialog);
            if (!dialog->isVisible()) return;
            ADD_FAILURE() << T::staticMetaObject.className() << " was left open";
            dialog->reject();
        }) {}
};

// The widget that takes the keyboard in `window`: the application's focus widget while the
// window is active, otherwise the one it gets back on activation (the offscreen platform
// activates no window when a modal picker over it closes; a desktop does).
inline QWidget* keyboardOf(QWidget& window) {
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == &window)
        return focus;
    return window.focusWidget();
}

// Whether the keyboard of `field`'s window is in `field` (or in one of its parts).
inline bool hasKeyboard(QWidget* field) {
    QWidget* focus = keyboardOf(*field->window());
    return focus && (focus == field || field->isAncestorOf(focus));
}

} // namespace zorv::test
