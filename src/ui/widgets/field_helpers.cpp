// The shared field and window helpers: small event filters on the fields and focus moves
// that know about tab pages.
#include "ui/widgets/field_helpers.h"

#include "ui/shell/icons.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace zorv::ui {

namespace {

bool isEnterKey(const QKeyEvent* key) {
    const auto mods = key->modifiers() & ~Qt::KeypadModifier;
    // The keypad flag is masked off, so the keypad's Enter counts like Return; Shift+Enter,
    // Ctrl+Enter and similar combinations are not Enter.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

// Selects the whole text on entry and clears the selection on exit. The selection is
// made again once the event has been handled: a masked field moves its caret to the first
// blank when it takes the focus, and a click places the caret after it.
class SelectOnEntryFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The static_cast relies on this filter being installed only through selectOnEntry, which
        // takes a QLineEdit.
        auto* field = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::FocusIn) {
            field->selectAll();
            // The field is the timer's context, so a field destroyed before the timer fires drops
            // the call; the hasFocus() test skips the reselect when the focus has already moved
            // on.
            QTimer::singleShot(0, field, [field] {
                if (field->hasFocus()) field->selectAll();
            });
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Losing the focus to another window or to a popup (a context menu) keeps the
            // selection, so it is still there when the user comes back.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                field->deselect();
                field->setCursorPosition(0);
            }
        }
        return false;
    }
};

// Enter moves on; with `upMovesBack`, the Up arrow moves back.
class FieldKeysFilter : public QObject {
public:
    FieldKeysFilter(QObject* parent, bool upMovesBack)
        : QObject(parent)
        , m_upMovesBack(upMovesBack) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        if (isEnterKey(key)) {
            moveFocusNext(widget);
            // Enter is consumed even when moveFocusNext finds no widget to move to.
            return true;
        }
        if (m_upMovesBack && key->key() == Qt::Key_Up && key->modifiers() == Qt::NoModifier) {
            moveFocusPrevious(widget);
            return true;
        }
        return false;
    }

private:
    bool m_upMovesBack;
};

bool ownsEnter(const QWidget* widget) {
    // The walk starts at the widget itself and goes up through its parents, so the line edit
    // inside a composite field inherits the composite's kOwnEnterProperty.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->property(kOwnEnterProperty).toBool()) return true;
    return false;
}

// The tab control whose page `page` is, or null.
QTabWidget* tabPageOwner(QWidget* page) {
    // A QTabWidget keeps its pages in an internal QStackedWidget; the indexOf test confirms that
    // `page` really is one of its tabs and not some other child of the stack.
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(page) >= 0 ? tabs : nullptr;
}

// Whether the focus may go to `w`: enabled, taking focus by Tab, not hidden, or only
// hidden because its page of a tab control is not the current one.
bool reachable(QWidget* w, QWidget* window) {
    // A composite field delegates its focus to its line edit through a focus proxy, so only that
    // line edit, which is also in the chain, is reached.
    if (!w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) return false;
    if (qobject_cast<QTabBar*>(w)) return false;
    for (QWidget* a = w; a && a != window; a = a->parentWidget()) {
        if (QTabWidget* tabs = tabPageOwner(a)) {
            const int index = tabs->indexOf(a);
            if (!tabs->isTabVisible(index) || !tabs->isTabEnabled(index)) return false;
        } else if (a->isHidden()) {
            return false;
        }
    }
    return true;
}

void bringPagesForward(QWidget* w, QWidget* window) {
    // The walk goes from the widget outwards, so with nested tab controls every page on the path
    // becomes current.
    for (QWidget* a = w; a && a != window; a = a->parentWidget())
        if (QTabWidget* tabs = tabPageOwner(a); tabs && tabs->currentWidget() != a)
            tabs->setCurrentWidget(a);
}

QWidget* moveFocus(QWidget* from, bool forward) {
    if (!from) return nullptr;
    QWidget* window = from->window();
    QWidget* w = from;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        // Coming back around to `from` means the whole chain was tried without finding a reachable
        // widget.
        if (!w || w == from) return nullptr;
        // The focus chain can pass through widgets of other windows, and these are skipped.
        if (w->window() != window || !reachable(w, window)) continue;
        bringPagesForward(w, window);
        // Tab and Backtab reasons make the target react as it would to a real Tab, for example the
        // select-on-entry filter selecting its text.
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return w;
    }
}

bool isInput(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

bool insideAny(const QWidget* w, const QList<QWidget*>& widgets, const QWidget* window) {
    for (const QWidget* a = w; a && a != window; a = a->parentWidget())
        if (widgets.contains(const_cast<QWidget*>(a))) return true;
    return false;
}

bool insideComposite(const QWidget* w, const QWidget* window) {
    // The walk starts at the parent, so a composite is not inside itself; enableInputs then
    // switches the composite as a whole and leaves its children to follow it.
    for (const QWidget* a = w->parentWidget(); a && a != window; a = a->parentWidget())
        if (a->property(kCompositeFieldProperty).toBool()) return true;
    return false;
}

} // namespace

QHBoxLayout* composeField(QWidget* field, QLineEdit* edit, QToolButton* button,
                          const QString& buttonIcon, const QString& tooltip) {
    field->setProperty(kOwnEnterProperty, true);
    field->setProperty(kCompositeFieldProperty, true);
    // The field takes the focus as its line edit does, so QWidget::setTabOrder places it.
    field->setFocusPolicy(edit->focusPolicy());
    field->setFocusProxy(edit);
    button->setIcon(icon(buttonIcon));
    button->setToolTip(tooltip);
    // With NoFocus, the button never enters the tab chain, and clicking it leaves the focus in the
    // edit.
    button->setFocusPolicy(Qt::NoFocus);

    auto* row = new QHBoxLayout(field);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    row->addWidget(edit);
    row->addWidget(button);
    selectOnEntry(edit);
    // After this, the composite's own eventFilter sees the edit's events; this filter was
    // installed after the select-on-entry one, so Qt runs it first.
    edit->installEventFilter(field);
    return row;
}

QLabel* addFieldRow(QFormLayout* form, const QString& label, QWidget* field) {
    auto* caption = new QLabel(label);
    caption->setBuddy(field);
    form->addRow(caption, field);
    return caption;
}

void selectOnEntry(QLineEdit* field) {
    field->installEventFilter(new SelectOnEntryFilter(field));
}

void selectOnEntryAll(QWidget* window) {
    // findChildren searches recursively, so the line edits inside spin boxes and combo boxes get
    // the filter too.
    for (QLineEdit* field : window->findChildren<QLineEdit*>())
        if (!insideComposite(field, window)) selectOnEntry(field); // composites do their own
}

void fitWidthTo(QLineEdit* field, const QString& sample) {
    // The frame and the text margins of a line edit take about 14 pixels.
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(sample) + 14);
}

void widenFor(QLineEdit* field, int characters) {
    // The width of `characters` copies of 'n' is used as an ordinary character width, for example
    // widenFor(f, 10) measures "nnnnnnnnnn" and adds the same 14 pixels.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QString(characters, u'n')) + 14);
}

void enterMovesOn(QWidget* field) {
    field->installEventFilter(new FieldKeysFilter(field, false));
}

void enterMovesOnAll(QWidget* window) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool field = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QCheckBox*>(w);
        // A combo box's or spin box's own line edit passes the key to its owner.
        const bool inner = qobject_cast<QComboBox*>(w->parentWidget()) ||
                           qobject_cast<QAbstractSpinBox*>(w->parentWidget());
        // Only the outer widget gets the filter, and fields inside a kOwnEnterProperty ancestor
        // are skipped.
        if (field && !inner && !ownsEnter(w)) enterMovesOn(w);
    }
}

void fieldKeys(QWidget* field) {
    field->installEventFilter(new FieldKeysFilter(field, !qobject_cast<QComboBox*>(field)));
}

QWidget* moveFocusNext(QWidget* from) {
    return moveFocus(from, true);
}

QWidget* moveFocusPrevious(QWidget* from) {
    return moveFocus(from, false);
}

void showPageOf(QWidget* field) {
    bringPagesForward(field, field->window());
}

void centreInMainWindow(QWidget* child, QWidget* mainWindow) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget())) {
        if (QMdiArea* area = sub->mdiArea()) {
            const QRect client = area->viewport()->rect();
            // Coordinates here are those of the area's viewport, for example an 800x600 viewport
            // and a 400x300 sub-window place the sub-window at (200,150).
            sub->move(client.center() - QPoint(sub->width() / 2, sub->height() / 2));
        }
        return;
    }
    QWidget* over = mainWindow ? mainWindow : child->parentWidget();
    if (!over) return;
    // A top-level child moves in screen coordinates, which is why the frame geometry of the window
    // of `over` is used.
    const QRect frame = over->window()->geometry();
    child->move(frame.center() - QPoint(child->width() / 2, child->height() / 2));
}

void closeWindowOf(QWidget* child) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget()))
        sub->close();
    else
        child->close();
}

void enableInputs(QWidget* window, bool enabled, const QList<QWidget*>& except) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Widgets in `except`, their descendants, and the parts inside a composite are skipped;
        // the composite itself is switched as one widget below.
        if (insideAny(w, except, window) || insideComposite(w, window)) continue;
        if (w->property(kCompositeFieldProperty).toBool() || isInput(w)) w->setEnabled(enabled);
    }
}

void pause(double seconds) {
    // A local event loop keeps painting and input going during the wait, so other handlers, user
    // actions included, can run before pause returns.
    QEventLoop loop;
    // The loop is the timer's context; 0.5 seconds gives 500 ms, and fractions of a millisecond
    // are truncated.
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

void applyGridAppearance(QAbstractItemView* grid, const GridAppearance& look) {
    if (auto* table = qobject_cast<QTableView*>(grid)) table->setShowGrid(look.showLines);
    QFont font(look.fontName, look.fontSize);
    font.setBold(look.bold);
    font.setItalic(look.italic);
    font.setStrikeOut(look.strikeOut);
    font.setUnderline(look.underline);
    grid->setFont(font);
    // The stored colour is the classic 0x00BBGGRR number.
    const QColor colour(look.fontColor & 0xFF, (look.fontColor >> 8) & 0xFF,
                        (look.fontColor >> 16) & 0xFF);
    QPalette palette = grid->palette();
    // Only the Text role changes; the grid's other palette colours are left as they were.
    palette.setColor(QPalette::Text, colour);
    grid->setPalette(palette);
}

} // namespace zorv::ui
