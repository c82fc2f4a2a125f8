#pragma once

#include <QListView>

// A list view for lists of millions of rows of one height: where a row stands follows from its
// number, so nothing walks the rows when the model is reset or the view resized, and only the
// rows in sight are asked for their text. It keeps QListView's interface (selection modes,
// keyboard, scroll bars) for a single column with one item per row; the vertical scroll bar
// counts rows, the horizontal one pixels of the widest row seen so far.
class UniformRowListView : public QListView
{
    Q_OBJECT

public:
    explicit UniformRowListView(QWidget *parent = nullptr);

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;
    void doItemsLayout() override;
    void reset() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int rows() const;
    int rowHeight() const;
    int firstVisibleRow() const;
    int visibleRows() const;
    int rowAtY(int y) const;
    QModelIndex indexOfRow(int row) const;
    void widenToVisibleRows();

    mutable int m_rowHeight = 0;
    int m_widestRow = 0;
};
