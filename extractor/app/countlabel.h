#pragma once

#include <QtGlobal>

class QLabel;

// Shows a count in a label of fixed size at the label's usual point size, or smaller when the
// number is too wide for it at that size: a count is never cut, since a clipped number reads as
// another number. The tooltip holds the count as well.
void showCount(QLabel *label, qint64 count, qreal usualPointSize);
