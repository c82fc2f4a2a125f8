#include "run/inorderpool.h"

#include <QScopeGuard>
#include <QTest>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

// Where a run throws: in produce() or in consume(), at one item or (produce) at every item.
enum class Thrower { None, Produce, Consume, EveryProduce };

constexpr qint64 NoItem = -1;

} // namespace

Q_DECLARE_METATYPE(Thrower)

// Items come out in order on the calling thread; an exception thrown on either side stops the
// run, reaches the caller, and leaves no worker running. Each run has more items than may wait,
// so that workers stopped by nothing would block for room and a join would never return.
class TestInOrderPool : public QObject
{
    Q_OBJECT

private slots:
    void carriesExceptionsToTheCaller_data();
    void carriesExceptionsToTheCaller();
};

void TestInOrderPool::carriesExceptionsToTheCaller_data()
{
    QTest::addColumn<int>("workers");
    QTest::addColumn<Thrower>("thrower");
    QTest::addColumn<qint64>("at"); // the item thrown at

    constexpr qint64 Count = 200;
    for (const int workers : {1, 4, 16}) {
        const auto add = [workers](const char *name, Thrower thrower, qint64 at) {
            QTest::addRow("%s, %d workers", name, workers) << workers << thrower << at;
        };
        add("nothing thrown", Thrower::None, NoItem);
        add("produce throws at the first item", Thrower::Produce, 0);
        add("produce throws in the middle", Thrower::Produce, Count / 2);
        add("produce throws at the last item", Thrower::Produce, Count - 1);
        add("produce throws at every item", Thrower::EveryProduce, 0);
        add("consume throws at the first item", Thrower::Consume, 0);
        add("consume throws in the middle", Thrower::Consume, Count / 2);
        add("consume throws at the last item", Thrower::Consume, Count - 1);
    }
}

void TestInOrderPool::carriesExceptionsToTheCaller()
{
    QFETCH(int, workers);
    QFETCH(Thrower, thrower);
    QFETCH(qint64, at);

    constexpr qint64 Count = 200;
    constexpr qint64 Waiting = 8;
    std::atomic<int> running = 0; // produce() calls under way
    QList<qint64> consumed;
    const auto produce = [&](qint64 index) {
        ++running;
        const auto leave = qScopeGuard([&] { --running; });
        // Others get to run while this one is busy.
        std::this_thread::yield();
        if (thrower == Thrower::EveryProduce || (thrower == Thrower::Produce && index == at))
            throw std::runtime_error("produce");
        return index * index;
    };
    const auto consume = [&](qint64 index, qint64 &square) {
        if (thrower == Thrower::Consume && index == at)
            throw std::runtime_error("consume");
        if (square != index * index)
            throw std::logic_error("another item's result");
        consumed.append(index);
        return true;
    };

    QByteArray caught;
    try {
        quorvel::produceInOrder<qint64>(Count, workers, Waiting, produce, consume);
    } catch (const std::runtime_error &error) {
        caught = error.what();
    }
    QCOMPARE(running.load(), 0);
    switch (thrower) {
    case Thrower::None:
        QCOMPARE(caught, QByteArray());
        break;
    case Thrower::Produce:
    case Thrower::EveryProduce:
        QCOMPARE(caught, QByteArray("produce"));
        break;
    case Thrower::Consume:
        QCOMPARE(caught, QByteArray("consume"));
        break;
    }
    // In order, from the first on, and nothing from the item thrown at on.
    const qint64 end = thrower == Thrower::None ? Count : at;
    QVERIFY(consumed.size() <= end);
    for (qsizetype i = 0; i < consumed.size(); ++i)
        QCOMPARE(consumed[i], qint64(i));
    // A throw from consume, or from produce with one worker, comes exactly where it is made.
    if (thrower == Thrower::None || thrower == Thrower::Consume || workers == 1)
        QCOMPARE(consumed.size(), end);
}

QTEST_APPLESS_MAIN(TestInOrderPool)
#include "tst_inorderpool.moc"
