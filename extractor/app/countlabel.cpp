#include "countlabel.h"

#include <QFontMetricsF>
#include <QLabel>

namespace {

// The point size is lowered in these steps, down to the smallest size still legible.
constexpr qreal kPointSizeStep = 0.75;
constexpr qreal kSmallestPointSize = 6.0;

} // namespace

void showCount(QLabel *label, qint64 count, qreal usualPointSize)
{
    const QString text = QString::number(count);
    QFont font = label->font();
    const qreal room = label->contentsRect().width();
    qreal size = usualPointSize;
    for (;;) {
        font.setPointSizeF(size);
        if (size <= kSmallestPointSize || QFontMetricsF(font).horizontalAdvance(text) <= room)
            break;
        size = std::max(kSmallestPointSize, size - kPointSizeStep);
    }
    label->setFont(font);
    label->setText(text);
    label->setToolTip(text);
}
