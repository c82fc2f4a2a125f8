#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <exception>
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
// An exception from produce or consume stops the run as consume's false does, and is thrown
// again on the calling thread once every worker has ended (the first one, when several throw).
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
    std::exception_ptr failure;

    // Under the lock.
    const auto fail = [&](std::exception_ptr thrown) {
        if (!failure)
            failure = std::move(thrown);
        stopping = true;
    };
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
            try {
                Result result = produce(index);
                const std::lock_guard lock(mutex);
                done[size_t(index % waiting)] = std::move(result);
            } catch (...) {
                {
                    const std::lock_guard lock(mutex);
                    fail(std::current_exception());
                }
                roomToStart.notify_all();
                resultReady.notify_one();
                return;
            }
            resultReady.notify_one();
        }
    };

    std::vector<std::jthread> threads;
    try {
        for (int i = 0; i < workers; ++i)
            threads.emplace_back(work);
    } catch (...) {
        // No thread to be had: those started are stopped below.
        const std::lock_guard lock(mutex);
        fail(std::current_exception());
    }
    for (qint64 index = 0; index < count; ++index) {
        std::optional<Result> result;
        {
            std::unique_lock lock(mutex);
            std::optional<Result> &slot = done[size_t(index % waiting)];
            resultReady.wait(lock, [&] { return slot.has_value() || failure; });
            if (failure)
                break;
            result = std::exchange(slot, std::nullopt);
            consumed = index + 1;
        }
        // One more item may start now.
        roomToStart.notify_one();
        bool more;
        try {
            more = consume(index, *result);
        } catch (...) {
            const std::lock_guard lock(mutex);
            fail(std::current_exception());
            break;
        }
        if (!more)
            break;
    }
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    roomToStart.notify_all();
    threads.clear(); // joins them
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace quorvel
