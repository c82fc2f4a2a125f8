#pragma once

class QWidget;

namespace attendance {

// Moves the window so that its frame is centred on the primary screen's free area.
void centreOnScreen(QWidget *window);

} // namespace attendance
