#pragma once

class QWidget;

// Asks the window manager to leave the top-level `window` out of the taskbar and the pager
// (_NET_WM_STATE_SKIP_TASKBAR / _SKIP_PAGER). The window type alone does not do it: a dialog
// without a parent window is listed by most X11 taskbars. Call it before the window is first
// shown; on other platforms it does nothing.
void keepOffTaskbar(QWidget *window);
