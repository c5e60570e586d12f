// Field and window helpers every window uses: select on entry and clear on exit, Enter
// (and Up) moving between fields, moving the focus across the pages of a tab control,
// centring a child window, enabling all inputs at once, pausing, and the look of grids.
//
// Typical use in a window's constructor, after its fields exist:
//     selectOnEntryAll(this);   // every line edit selects on entry, deselects on exit
//     enterMovesOnAll(this);    // Enter in any input moves to the next one
// Composite fields (CodeField, DateField) handle Enter themselves: they are marked with
// kOwnEnterProperty and the helpers leave them alone.
#pragma once

#include "core/common/grid_appearance.h"

#include <QList>
#include <QString>

class QAbstractItemView;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace zorv::ui {

// A widget with this property set to true handles Enter itself; enterMovesOnAll() and
// fieldKeysAll() pass it over.
inline constexpr const char* kOwnEnterProperty = "zorvOwnEnter";
// Set on composite fields (CodeField, DateField): enableInputs() treats them as one input.
inline constexpr const char* kCompositeFieldProperty = "zorvCompositeField";

// Makes `field` a composite field around `edit` and its small `button` (code and date
// fields): it handles Enter itself, counts as one input, hands the focus to `edit`, selects
// on entry and lets `field` filter the edit's events. Returns the row holding the edit and
// the button, for what else the field shows; `buttonIcon` and `tooltip` dress the button,
// which never takes the focus (a key opens what it opens).
QHBoxLayout* composeField(QWidget* field, QLineEdit* edit, QToolButton* button,
                          const QString& buttonIcon, const QString& tooltip);

// Adds the row `label` / `field` to `form`; the label's "&" mnemonic focuses `field`.
QLabel* addFieldRow(QFormLayout* form, const QString& label, QWidget* field);

// Select on entry: entering `field` selects its whole text; clear on exit: leaving it
// removes the selection and puts the caret at the start.
void selectOnEntry(QLineEdit* field);
// selectOnEntry for every line edit inside `window` (spin boxes and combo boxes included).
void selectOnEntryAll(QWidget* window);

// Sizes `field` to show `sample` (its widest text, such as "00/00/0000") and its frame, and
// no more: for masked and short fields.
void fitWidthTo(QLineEdit* field, const QString& sample);
// Gives `field` room for at least `characters` characters of ordinary text.
void widenFor(QLineEdit* field, int characters);

// Enter (Return or the keypad's Enter) in `field` moves the focus to the next field, as
// Tab does (see moveFocusNext). The key is consumed.
void enterMovesOn(QWidget* field);
// enterMovesOn for every line edit, combo box, spin box and check box inside `window`,
// except those with kOwnEnterProperty.
void enterMovesOnAll(QWidget* window);
// Field keys: Enter moves to the next field and the Up arrow to the previous one (as
// Shift+Tab). For combo boxes only Enter (Up still changes the choice).
void fieldKeys(QWidget* field);

// Moves the focus from `from` to the next (or previous) field of its window in tab order,
// as Tab (Shift+Tab) would, skipping disabled and hidden widgets, but reaching fields on
// other visible pages of a tab control: that page is brought to the front first. Returns
// the widget that took the focus, or null when none could.
QWidget* moveFocusNext(QWidget* from);
QWidget* moveFocusPrevious(QWidget* from);
// Brings forward the tab-control pages that hold `field`, so that it can take the focus.
void showPageOf(QWidget* field);

// Places `child` in the middle of the main window's client area. Inside an MDI work
// area: its sub-window centred in the area. Otherwise a top-level window centred over
// `mainWindow` (or over its own parent when `mainWindow` is null).
void centreInMainWindow(QWidget* child, QWidget* mainWindow = nullptr);
// Closes the window `child` is shown as: its sub-window of the MDI work area (which would
// otherwise stay open and empty), or `child` itself.
void closeWindowOf(QWidget* child);

// Enables or disables every input of `window` at once: line edits, combo boxes, spin
// boxes, list views, text edits, and composite fields as a whole (their buttons too).
// Widgets in `except` (and their children) are left as they are.
void enableInputs(QWidget* window, bool enabled, const QList<QWidget*>& except = {});

// Waits `seconds` while the user interface keeps responding.
void pause(double seconds);

// Applies the per-user grid appearance to a grid: lines shown or not, the font (name,
// size, bold, italic, strike-out, underline) and its colour.
void applyGridAppearance(QAbstractItemView* grid, const GridAppearance& look);

} // namespace zorv::ui
