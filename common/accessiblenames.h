#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace attendance {

// The name a screen reader gives a control that `caption` labels: the caption without the colon
// that ends it and with its runs of spaces made one ("行号        数据" names "行号 数据").
[[nodiscard]] QString nameFromCaption(const QString &caption);

// Names `control` after the label beside it and makes the label its buddy, so that a screen
// reader says which box it is in, not the frame around it. The object names stay as they are.
void nameAfterLabel(QWidget *control, QLabel *label);

} // namespace attendance
