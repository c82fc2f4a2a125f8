#pragma once

#include <run/inorderpool.h>

#include <QThread>

#include <algorithm>

namespace quorvel {

// Forms a table's rows in blocks on every processor: produce(first, end) for rows first ..
// end - 1 of each block side by side, consume(result) on the calling thread in the order of the
// rows, a few blocks ahead at most. consume returns false to stop. A month's daily sheet has
// 60 000 rows, whose texts and compression take most of a second on one thread.
template<typename Result, typename Produce, typename Consume>
void formInRowBlocks(qsizetype rowCount, Produce produce, Consume consume)
{
    constexpr qsizetype RowsPerBlock = 2048;
    constexpr int BlocksAheadPerThread = 2;
    const qsizetype blocks = (rowCount + RowsPerBlock - 1) / RowsPerBlock;
    // At least one, and no more than there are blocks (an empty table has none).
    const int threads =
        int(std::max<qsizetype>(1, std::min<qsizetype>(QThread::idealThreadCount(), blocks)));
    produceInOrder<Result>(
        blocks, threads, qint64(threads) * BlocksAheadPerThread,
        [&](qint64 block) {
            const qsizetype first = block * RowsPerBlock;
            return produce(first, std::min(rowCount, first + RowsPerBlock));
        },
        [&](qint64, Result &result) { return consume(result); });
}

} // namespace quorvel
