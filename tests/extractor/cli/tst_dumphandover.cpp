#include "dumphandover.h"

#include <run/inorderpool.h>

#include <QTest>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

namespace {

constexpr qint64 Dumps = 3;
constexpr auto LongestWait = std::chrono::seconds(20);

} // namespace

// Dumps extracted side by side, each handing its result on to the next one's thread.
class TestDumpHandover : public QObject
{
    Q_OBJECT

private slots:
    void eachTakesTheOneBefore();
    void aThrowingExtractionEndsTheRun();
};

// Every dump's thread gets the result of the dump before it.
void TestDumpHandover::eachTakesTheOneBefore()
{
    DumpHandover handover;
    std::vector<DumpHandover::Result> extracted(Dumps);
    std::vector<DumpHandover::Result> previous(Dumps);
    quorvel::produceInOrder<DumpHandover::Result>(
        Dumps, int(Dumps), Dumps,
        [&](qint64 index) {
            const DumpHandover::Result result = handover.handOn(index, index + 1 < Dumps, [] {
                return std::make_shared<const quorvel::ExtractionResult>();
            });
            extracted[size_t(index)] = result;
            return index > 0 ? handover.take(index - 1) : nullptr;
        },
        [&](qint64 index, DumpHandover::Result &before) {
            previous[size_t(index)] = before;
            return true;
        });
    QCOMPARE(previous[0], nullptr);
    QCOMPARE(previous[1], extracted[0]);
    QCOMPARE(previous[2], extracted[1]);
}

// The first dump's extraction throws (no thread or no memory to be had) while the next dump's
// thread waits for its result: the run ends and the exception reaches the caller, instead of
// the next thread waiting forever and the run with it.
void TestDumpHandover::aThrowingExtractionEndsTheRun()
{
    auto handover = std::make_shared<DumpHandover>();
    std::promise<bool> ended;
    std::future<bool> outcome = ended.get_future();
    std::thread run([handover, ended = std::move(ended)]() mutable {
        try {
            quorvel::produceInOrder<DumpHandover::Result>(
                Dumps, int(Dumps), Dumps,
                [&](qint64 index) {
                    (void)handover->handOn(index, index + 1 < Dumps, [&]() -> DumpHandover::Result {
                        if (index == 0) {
                            // The next dump's thread is waiting by now.
                            std::this_thread::sleep_for(std::chrono::milliseconds(50));
                            throw std::runtime_error("no thread to be had");
                        }
                        return std::make_shared<const quorvel::ExtractionResult>();
                    });
                    return index > 0 ? handover->take(index - 1) : nullptr;
                },
                [](qint64, DumpHandover::Result &) { return true; });
            ended.set_value(false);
        } catch (const std::runtime_error &) {
            ended.set_value(true);
        }
    });
    if (outcome.wait_for(LongestWait) != std::future_status::ready) {
        run.detach(); // left waiting: the fault this test is about
        QFAIL("the run still waits for the dump whose extraction threw");
    }
    run.join();
    QVERIFY2(outcome.get(), "the exception did not reach the caller");
}

QTEST_GUILESS_MAIN(TestDumpHandover)
#include "tst_dumphandover.moc"
