#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace quorvel {

// Computes produce(i) for i = 0 .. count - 1 on `workers` threads side by side and hands each
// result to consume(i, result) on the calling thread, in the order of i. consume returns false to
// stop: no further item is started, and the call returns once the running ones have ended. At
// most `waiting` items are started ahead of the one being consumed, which bounds the memory the
// results take. With one worker each item is computed on the calling thread, right before it is
// consumed: a thread of its own would only be waited for, and many small runs side by side (a
// batch of dumps) each made one.
template<typename Result, typename Produce, typename Consume>
void produceInOrder(qint64 count, int workers, qint64 waiting, Produce produce, Consume consume)
{
    if (workers <= 1) {
        for (qint64 index = 0; index < count; ++index) {
            Result result = produce(index);
            if (!consume(index, result))
                return;
        }
        return;
    }
    std::mutex mutex;
    // Two conditions, each waking only whom it concerns: with one for both, every finished or
    // consumed item woke all workers, which cost a third of a run's time at fourteen of them.
    std::condition_variable roomToStart; // workers wait here
    std::condition_variable resultReady; // the calling thread waits here
    std::vector<std::optional<Result>> done(static_cast<size_t>(waiting));
    qint64 nextToStart = 0;
    qint64 consumed = 0;
    bool stopping = false;

    const auto work = [&] {
        for (;;) {
            qint64 index;
            {
                std::unique_lock lock(mutex);
                roomToStart.wait(lock, [&] {
                    return stopping || nextToStart >= count || nextToStart < consumed + waiting;
                });
                if (stopping || nextToStart >= count)
                    return;
                index = nextToStart++;
            }
            Result result = produce(index);
            {
                const std::lock_guard lock(mutex);
                done[size_t(index % waiting)] = std::move(result);
            }
            resultReady.notify_one();
        }
    };

    std::vector<std::jthread> threads;
    for (int i = 0; i < workers; ++i)
        threads.emplace_back(work);
    for (qint64 index = 0; index < count; ++index) {
        std::optional<Result> result;
        {
            std::unique_lock lock(mutex);
            std::optional<Result> &slot = done[size_t(index % waiting)];
            resultReady.wait(lock, [&] { return slot.has_value(); });
            result = std::exchange(slot, std::nullopt);
            consumed = index + 1;
        }
        // One more item may start now.
        roomToStart.notify_one();
        if (!consume(index, *result))
            break;
    }
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    roomToStart.notify_all();
}

} // namespace quorvel
