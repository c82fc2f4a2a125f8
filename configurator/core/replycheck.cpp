#include "replycheck.h"

#include <algorithm>

namespace vardeck {

FrameResult judgeReply(quint8 address, QByteArrayView received, int replyLength)
{
    const qsizetype length = std::max(replyLength, 1);
    FrameResult result;
    if (received.size() < length)
        return result;
    result.reply = received.first(length).toByteArray();
    result.outcome = quint8(result.reply.front()) == address ? FrameOutcome::Acknowledged
                                                             : FrameOutcome::Mismatch;
    return result;
}

} // namespace vardeck
