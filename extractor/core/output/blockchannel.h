#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace quorvel {

// Hands filled blocks from one thread to another and the emptied ones back, so that a fixed
// number of blocks circulates and nothing is allocated while data flows. The producer ends the
// flow by finishing (the consumer still gets every block sent); either side breaks it off by
// cancelling, after which every call on both sides fails.
template<typename Block> class BlockChannel
{
public:
    template<typename MakeBlock> BlockChannel(int blockCount, MakeBlock makeBlock)
    {
        for (int i = 0; i < blockCount; ++i)
            m_empty.push_back(makeBlock());
    }

    // Producer side.
    std::optional<Block> takeEmpty()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_cancelled || !m_empty.empty(); });
        if (m_cancelled)
            return std::nullopt;
        Block block = std::move(m_empty.front());
        m_empty.pop_front();
        return block;
    }

    bool send(Block &&block)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_cancelled)
                return false;
            m_full.push_back(std::move(block));
        }
        m_changed.notify_all();
        return true;
    }

    void finish()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_changed.notify_all();
    }

    // Consumer side: the next block in the order sent, or nullopt once the producer has finished
    // and every block has been received.
    std::optional<Block> receive()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_finished || m_cancelled || !m_full.empty(); });
        if (m_cancelled || m_full.empty())
            return std::nullopt;
        Block block = std::move(m_full.front());
        m_full.pop_front();
        return block;
    }

    void giveBack(Block &&block)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_empty.push_back(std::move(block));
        }
        m_changed.notify_all();
    }

    void cancel()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_cancelled = true;
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Block> m_empty;
    std::deque<Block> m_full;
    bool m_finished = false;
    bool m_cancelled = false;
};

} // namespace quorvel
