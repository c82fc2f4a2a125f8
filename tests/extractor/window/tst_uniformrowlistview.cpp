/*
 * Checks that a list view copes with fifty million rows without asking the model about each one,
 * and that positions, keys and clicks still lead to the right row. CountingModel makes its text on
 * demand and counts the requests. init() shows the view over an empty model, and each test then
 * calls setRows(), so the reset reaches a view that is already on screen. Positions are checked in
 * both directions, from index to rectangle with visualRect() and back with indexAt().
 */
#include "uniformrowlistview.h"

#include <QAbstractListModel>
#include <QScrollBar>
#include <QTest>

namespace {

// Rows "row N", counting how often a row's text is asked for.
class CountingModel : public QAbstractListModel
{
public:
    explicit CountingModel(int rows)
        : m_rows(rows)
    {}
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // Rows of a flat list have no children, so a valid parent gives 0.
        return parent.isValid() ? 0 : m_rows;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        ++asked;
        return QStringLiteral("row %1").arg(index.row());
    }
    // The count changes between begin and end of the reset, so the view drops its old indexes and
    // reads rowCount() afresh.
    void setRows(int rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    // Mutable because data() is const; requests for other roles are not counted.
    mutable int asked = 0;

private:
    int m_rows;
};

// Asking every row just once would exceed kFewAsks 25,000 times over.
constexpr int kManyRows = 50'000'000;
// What a view of this size may fairly ask for: the rows in sight, a few times over.
constexpr int kFewAsks = 2000;

} // namespace

class TestUniformRowListView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void resetAsksOnlyForRowsInSight();
    void rowsStandWhereTheirNumberSays_data();
    void rowsStandWhereTheirNumberSays();
    void keysMoveTheCurrentRow_data();
    void keysMoveTheCurrentRow();
    void shiftClickSelectsTheRowsBetween();

private:
    std::unique_ptr<CountingModel> m_model;
    std::unique_ptr<UniformRowListView> m_view;
};

void TestUniformRowListView::init()
{
    m_model = std::make_unique<CountingModel>(0);
    m_view = std::make_unique<UniformRowListView>();
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setModel(m_model.get());
    m_view->resize(300, 200);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestUniformRowListView::cleanup()
{
    // The view goes first: setModel() takes no ownership, so the view still points to the model.
    m_view.reset();
    m_model.reset();
}

void TestUniformRowListView::resetAsksOnlyForRowsInSight()
{
    m_model->setRows(kManyRows);
    // Lets the layout and paint events posted by the reset run, so their requests are counted too.
    QApplication::processEvents();
    m_view->scrollToBottom();
    m_view->viewport()->repaint();
    QApplication::processEvents();
    QVERIFY2(m_model->asked < kFewAsks, qPrintable(QString::number(m_model->asked)));
    // The scroll bar counts rows, not pixels: if ten rows fit, the page step is 10 and the maximum
    // 49,999,990.
    QCOMPARE(m_view->verticalScrollBar()->maximum() + m_view->verticalScrollBar()->pageStep(),
             kManyRows);
    const QModelIndex last = m_model->index(kManyRows - 1);
    QVERIFY(m_view->viewport()->rect().contains(m_view->visualRect(last)));
    QCOMPARE(m_view->indexAt(m_view->visualRect(last).center()), last);
}

void TestUniformRowListView::rowsStandWhereTheirNumberSays_data()
{
    QTest::addColumn<int>("firstInSight");
    QTest::addColumn<int>("row");
    QTest::newRow("top") << 0 << 0;
    QTest::newRow("third in sight") << 0 << 2;
    QTest::newRow("scrolled far") << 30'000'000 << 30'000'005;
}

void TestUniformRowListView::rowsStandWhereTheirNumberSays()
{
    QFETCH(int, firstInSight);
    QFETCH(int, row);

    m_model->setRows(kManyRows);
    m_view->verticalScrollBar()->setValue(firstInSight);
    const QModelIndex index = m_model->index(row);
    const QRect place = m_view->visualRect(index);
    // With 30,000,000 at the top, row 30,000,005 stands five row heights down.
    QCOMPARE(place.top(), (row - firstInSight) * place.height());
    // An empty rectangle would pass the check above, as 0 equals any number times 0.
    QVERIFY(place.height() > 0);
    QCOMPARE(m_view->indexAt(place.center()), index);
}

void TestUniformRowListView::keysMoveTheCurrentRow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected"); // -1: the last row
    QTest::newRow("down") << int(Qt::Key_Down) << 11;
    QTest::newRow("up") << int(Qt::Key_Up) << 9;
    QTest::newRow("end") << int(Qt::Key_End) << -1;
    QTest::newRow("home") << int(Qt::Key_Home) << 0;
}

void TestUniformRowListView::keysMoveTheCurrentRow()
{
    QFETCH(int, key);
    QFETCH(int, expected);

    m_model->setRows(kManyRows);
    m_view->setCurrentIndex(m_model->index(10));
    QTest::keyClick(m_view.get(), Qt::Key(key));
    const int row = expected < 0 ? kManyRows - 1 : expected;
    QCOMPARE(m_view->currentIndex().row(), row);
    // The current row is brought into sight.
    QVERIFY(m_view->viewport()->rect().intersects(m_view->visualRect(m_view->currentIndex())));
}

void TestUniformRowListView::shiftClickSelectsTheRowsBetween()
{
    // Few rows are enough here, but rows 2 to 8 must lie within the 200-pixel-high view for the
    // clicks to hit them.
    m_model->setRows(100);
    const auto centre = [&](int row) { return m_view->visualRect(m_model->index(row)).center(); };
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, centre(2));
    // Shift extends the selection from the row clicked before, 2, to 5; Control then adds 8 and
    // keeps the rest. Both need the ExtendedSelection mode set in init().
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(5));
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::ControlModifier, centre(8));
    QList<int> selected;
    for (const QModelIndex &index : m_view->selectionModel()->selectedIndexes())
        selected << index.row();
    // selectedIndexes() promises no order.
    std::sort(selected.begin(), selected.end());
    QCOMPARE(selected, QList<int>({2, 3, 4, 5, 8}));
}

QTEST_MAIN(TestUniformRowListView)
#include "tst_uniformrowlistview.moc"
