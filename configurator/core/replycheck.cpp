/*
 * Two pure functions over bytes already received: judgeReply matches them against the address that
 * was sent, and serverTextIn tests whether they are a readable notice instead.
 */
#include "replycheck.h"

#include <algorithm>
#include <cctype>

namespace vardeck {

namespace {

// A notice is at least this long, half of it letters.
constexpr qsizetype ServerTextMinimum = 8;

} // namespace

FrameResult judgeReply(quint8 address, QByteArrayView received, int replyLength)
{
    const qsizetype length = std::max(replyLength, 1);
    FrameResult result;
    if (received.size() < length)
        return result;
    // With address 5 and a reply length of 1, the bytes 05 41 give the reply 05 and Acknowledged;
    // 41 05 gives Mismatch.
    result.reply = received.first(length).toByteArray();
    result.outcome = quint8(result.reply.front()) == address ? FrameOutcome::Acknowledged
                                                             : FrameOutcome::Mismatch;
    return result;
}

QString serverTextIn(QByteArrayView bytes)
{
    const QByteArray text = bytes.toByteArray().trimmed();
    if (text.size() < ServerTextMinimum || !text.contains(' '))
        return {};
    int letters = 0;
    for (const char c : text) {
        const bool lineEnd = c == '\r' || c == '\n';
        // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it
        // is unsigned, they fail the second.
        if (!lineEnd && (c < 0x20 || c > 0x7E))
            return {};
        letters += std::isalpha(static_cast<unsigned char>(c)) != 0;
    }
    if (letters < ServerTextMinimum / 2)
        return {};
    // Only the first line is returned, though the checks above ran over the whole text; the second
    // trim removes the '\r' of a CRLF line end.
    return QString::fromLatin1(text.left(text.indexOf('\n') < 0 ? text.size() : text.indexOf('\n')))
        .trimmed();
}

} // namespace vardeck
