#pragma once

class QWidget;

namespace attendance {

// Keys in the windows as a keyboard user expects them.

// Makes Enter and Return press the push button that has the focus in `window`, as Space does:
// outside a dialog Qt's buttons take Space only. A key held down presses the button once.
// Call it once the window's buttons exist and before any other filter on them is installed, so
// that those filters still see the key first.
void pressButtonsOnEnter(QWidget *window);

// Makes Tab and Shift+Tab into a group of exclusive option buttons stop on the selected one, from
// either side; Qt stops on the group's first or last button, whichever Tab reaches.
void tabToSelectedOptions(QWidget *window);

// Makes Shift+F10 in `window` open the context menu of the control that has the focus, as the
// Menu key does: at the control's cursor or current item, not at the mouse.
void openContextMenuOnShiftF10(QWidget *window);

} // namespace attendance
