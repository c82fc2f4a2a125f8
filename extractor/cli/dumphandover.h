#pragma once

#include <run/extraction.h>

#include <QtGlobal>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

// The results of dumps extracted side by side, each handed on to the thread that goes on with
// the next dump on the command line, which compares the two. Dumps are started in the order of
// the command line, and a result is put here before its thread waits for the one before it, so
// that every wait ends.
class DumpHandover
{
public:
    using Result = std::shared_ptr<const quorvel::ExtractionResult>;

    void put(qint64 index, Result result)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_results.emplace(index, std::move(result));
        }
        m_put.notify_all();
    }

    // Puts what extract() gives for dump `index` where the next dump's thread takes it, when
    // `handsOn`, and returns it. Should extract() throw, none is put in its place before the
    // exception goes on, so that the next dump's thread does not wait for it forever.
    template<typename Extract> Result handOn(qint64 index, bool handsOn, Extract extract)
    {
        if (!handsOn)
            return extract();
        Result result;
        try {
            result = extract();
        } catch (...) {
            put(index, nullptr);
            throw;
        }
        put(index, result);
        return result;
    }

    // Waits for the result of dump `index` and takes it away.
    Result take(qint64 index)
    {
        std::unique_lock lock(m_mutex);
        m_put.wait(lock, [&] { return m_results.contains(index); });
        return m_results.extract(index).mapped();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_put;
    std::map<qint64, Result> m_results;
};
