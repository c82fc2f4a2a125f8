/*
 * Draws and navigates a list by arithmetic: the vertical scroll bar's value is the number of the
 * first row in sight, and row number, that value and one cached row height give every position.
 * Painting, hit testing, selection and scrolling go through rowAtY, indexOfRow and visualRect, so
 * they agree on where a row stands. A reset or relayout drops the cached height, and
 * updateGeometries then measures again and sets the scroll ranges. The widest row is learned only
 * from rows that have been in sight, so the horizontal range can grow while scrolling.
 */
#include "uniformrowlistview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

UniformRowListView::UniformRowListView(QWidget *parent)
    : QListView(parent)
{
    setUniformItemSizes(true);
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);
}

int UniformRowListView::rows() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

// The height of every row, taken from the first one.
int UniformRowListView::rowHeight() const
{
    // Zero means not measured yet. An empty list answers 1 without storing it, so callers can
    // divide by the result and the first real row is still measured later.
    if (m_rowHeight > 0 || rows() == 0)
        return std::max(m_rowHeight, 1);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    m_rowHeight = std::max(1, itemDelegate()->sizeHint(option, indexOfRow(0)).height());
    return m_rowHeight;
}

int UniformRowListView::firstVisibleRow() const
{
    return verticalScrollBar()->value();
}

int UniformRowListView::visibleRows() const
{
    // Counts whole rows only: 100 pixels with rows of 18 give 5, though part of a sixth shows. At
    // least 1, so that paging still moves in a tiny window.
    return std::max(1, viewport()->height() / rowHeight());
}

int UniformRowListView::rowAtY(int y) const
{
    // Rounds down above the viewport too. With rows of 20, y = -1 gives (1 + 19) / 20 = 1, one row
    // above the first; plain division would give 0 and name the first row itself.
    return firstVisibleRow() + (y >= 0 ? y / rowHeight() : -((-y + rowHeight() - 1) / rowHeight()));
}

QModelIndex UniformRowListView::indexOfRow(int row) const
{
    return model() ? model()->index(row, modelColumn(), rootIndex()) : QModelIndex();
}

QRect UniformRowListView::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.parent() != rootIndex() || index.column() != modelColumn())
        return {};
    // Computed in 64 bits because a row number times the height can pass the range of int in a
    // very long list.
    const qint64 top = qint64(index.row() - firstVisibleRow()) * rowHeight();
    // Far away rows are clamped: they are never in sight.
    const int clampedTop = int(std::clamp<qint64>(top, -(1 << 24), 1 << 24));
    return QRect(-horizontalOffset(), clampedTop,
                 std::max(viewport()->width() + horizontalOffset(), m_widestRow), rowHeight());
}

void UniformRowListView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    const int first = firstVisibleRow();
    const int shown = visibleRows();
    int target = first;
    switch (hint) {
    case EnsureVisible:
        // Moves as little as possible: with first 10 and 5 rows shown, row 15 gives target 11, so
        // rows 11 to 15 are in sight.
        if (row < first)
            target = row;
        else if (row >= first + shown)
            target = row - shown + 1;
        break;
    case PositionAtTop:
        target = row;
        break;
    case PositionAtBottom:
        target = row - shown + 1;
        break;
    case PositionAtCenter:
        target = row - shown / 2;
        break;
    }
    // The target may be negative or past the end; the scroll bar clamps it to its range.
    verticalScrollBar()->setValue(target);
}

QModelIndex UniformRowListView::indexAt(const QPoint &point) const
{
    const int row = rowAtY(point.y());
    // The test on y is needed besides the one on row: in a scrolled list a point just above the
    // viewport maps to an existing row.
    if (row < 0 || row >= rows() || point.y() < 0)
        return {};
    return indexOfRow(row);
}

// Nothing to lay out: a row's place follows from its number.
void UniformRowListView::doItemsLayout()
{
    m_rowHeight = 0;
    updateGeometries();
    viewport()->update();
}

void UniformRowListView::reset()
{
    // Both sizes belong to the old rows. The width has to be cleared here because
    // widenToVisibleRows never lowers it.
    m_rowHeight = 0;
    m_widestRow = 0;
    QListView::reset();
    updateGeometries();
}

void UniformRowListView::paintEvent(QPaintEvent *event)
{
    if (!model())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int last = std::min(rows() - 1, rowAtY(area.bottom()));
    const QModelIndex current = currentIndex();
    // One option object serves all rows, so the states that differ by row are taken out here and
    // put back for each row as they apply.
    const QStyle::State base =
        option.state & ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    for (int row = std::max(0, rowAtY(area.top())); row <= last; ++row) {
        const QModelIndex index = indexOfRow(row);
        option.rect = visualRect(index);
        option.state = base;
        if (!(index.flags() & Qt::ItemIsEnabled))
            option.state &= ~QStyle::State_Enabled;
        if (selectionModel() && selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (index == current && hasFocus())
            option.state |= QStyle::State_HasFocus;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

void UniformRowListView::scrollContentsBy(int, int dy)
{
    // A purely horizontal move brings no new rows to measure. dy counts rows, not pixels, so the
    // viewport is repainted whole instead of being shifted by it.
    if (dy != 0)
        widenToVisibleRows();
    viewport()->update();
}

void UniformRowListView::updateGeometries()
{
    const int shown = visibleRows();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(shown);
    // The last value leaves the final row at the bottom: 100 rows with 5 shown give 0 to 95. Set
    // before the widths are measured, since it can change which row is first.
    verticalScrollBar()->setRange(0, std::max(0, rows() - shown));
    widenToVisibleRows();
    horizontalScrollBar()->setSingleStep(fontMetrics().averageCharWidth());
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, m_widestRow - viewport()->width()));
    // Skips QListView's version, which would set the scroll bars from its own item layout.
    QAbstractItemView::updateGeometries();
}

// The horizontal extent grows with the widest row that has come into sight.
void UniformRowListView::widenToVisibleRows()
{
    if (!model())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int first = firstVisibleRow();
    // One row more than visibleRows counts, to take in the row cut off at the bottom edge.
    const int last = std::min(rows() - 1, first + visibleRows());
    int widest = m_widestRow;
    for (int row = first; row <= last; ++row)
        widest = std::max(widest, itemDelegate()->sizeHint(option, indexOfRow(row)).width());
    if (widest == m_widestRow)
        return;
    m_widestRow = widest;
    horizontalScrollBar()->setRange(0, std::max(0, m_widestRow - viewport()->width()));
}

QModelIndex UniformRowListView::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const int count = rows();
    if (count == 0)
        return {};
    const QModelIndex current = currentIndex();
    // Without a current row the moves start from -1: down reaches row 0, and up is clamped to row
    // 0 as well.
    const int row = current.isValid() ? current.row() : -1;
    int target = row;
    switch (action) {
    case MoveUp:
    case MovePrevious:
        target = row - 1;
        break;
    case MoveDown:
    case MoveNext:
        target = row + 1;
        break;
    case MovePageUp:
        target = row - visibleRows();
        break;
    case MovePageDown:
        target = row + visibleRows();
        break;
    case MoveHome:
        target = 0;
        break;
    case MoveEnd:
        target = count - 1;
        break;
    case MoveLeft:
    case MoveRight:
        return current;
    }
    return indexOfRow(std::clamp(target, 0, count - 1));
}

void UniformRowListView::setSelection(const QRect &rect,
                                      QItemSelectionModel::SelectionFlags command)
{
    const int count = rows();
    if (!selectionModel() || count == 0)
        return;
    const QRect area = rect.normalized();
    // A drag beyond either end of the list stays on the first or last row.
    const int top = std::clamp(rowAtY(area.top()), 0, count - 1);
    const int bottom = std::clamp(rowAtY(area.bottom()), 0, count - 1);
    selectionModel()->select(QItemSelection(indexOfRow(top), indexOfRow(bottom)), command);
}

QRegion UniformRowListView::visualRegionForSelection(const QItemSelection &selection) const
{
    const int first = firstVisibleRow();
    const int last = first + visibleRows();
    QRegion region;
    for (const QItemSelectionRange &range : selection) {
        if (range.parent() != rootIndex())
            continue;
        const int top = std::max(range.top(), first);
        const int bottom = std::min(range.bottom(), last);
        // The rows of a range adjoin, so its first and last visible rectangles united cover it;
        // the cost does not depend on how many rows are selected.
        if (top <= bottom)
            region += visualRect(indexOfRow(top)).united(visualRect(indexOfRow(bottom)));
    }
    return region;
}

int UniformRowListView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

// Rows above the first in sight, in pixels, as the base class measures presses and drags.
int UniformRowListView::verticalOffset() const
{
    return int(std::min<qint64>(qint64(firstVisibleRow()) * rowHeight(), INT_MAX));
}

bool UniformRowListView::isIndexHidden(const QModelIndex &) const
{
    return false;
}

void UniformRowListView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    updateGeometries();
    viewport()->update();
}

void UniformRowListView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    // The rows are still in the model at this point, so the scroll range is not recomputed from
    // their count here.
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    viewport()->update();
}

void UniformRowListView::resizeEvent(QResizeEvent *event)
{
    QAbstractItemView::resizeEvent(event);
    updateGeometries();
}
