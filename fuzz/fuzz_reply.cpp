// The reply check on any bytes received for a frame: fewer than the reply length is a timeout
// with no reply; otherwise the reply is the first reply-length bytes, acknowledged exactly when
// its first byte is the address byte, and whatever came after it changes nothing.

#include "fuzzcheck.h"

#include "replycheck.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const quint8 address = data[0];
    // Signed, so that lengths of 0 and below are tried too.
    const int replyLength = int(int8_t(data[1]));
    const QByteArrayView received(reinterpret_cast<const char *>(data) + 2, qsizetype(size - 2));

    const vardeck::FrameResult result = vardeck::judgeReply(address, received, replyLength);
    const qsizetype length = std::max(replyLength, 1);
    if (received.size() < length) {
        FUZZ_CHECK(result.outcome == vardeck::FrameOutcome::Timeout);
        FUZZ_CHECK(result.reply.isEmpty());
        return 0;
    }
    FUZZ_CHECK(result.reply == received.first(length).toByteArray());
    FUZZ_CHECK(result.outcome == (quint8(received[0]) == address
                                      ? vardeck::FrameOutcome::Acknowledged
                                      : vardeck::FrameOutcome::Mismatch));
    FUZZ_CHECK(vardeck::judgeReply(address, received.first(length), replyLength) == result);
    return 0;
}
