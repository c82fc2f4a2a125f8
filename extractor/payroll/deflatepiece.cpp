#include "deflatepiece.h"

#include <QScopeGuard>

#include <zlib.h>

#include <limits>
#include <new>

namespace quorvel {

namespace {

// Raw deflate with the largest window, as a zip archive's entries hold it.
constexpr int RawWindowBits = -15;
constexpr int MemoryLevel = 8;
// zlib takes at most this much input or output in one call.
constexpr qint64 LargestStep = std::numeric_limits<uInt>::max();

} // namespace

std::variant<DeflatedPiece, DeflateFailure> deflatePiece(QByteArrayView text, bool last, int level)
{
    DeflatedPiece piece;
    piece.textSize = text.size();
    piece.crc = quint32(crc32_z(crc32_z(0, nullptr, 0),
                                reinterpret_cast<const Bytef *>(text.data()), size_t(text.size())));

    z_stream stream{};
    if (const int init = deflateInit2(&stream, level, Z_DEFLATED, RawWindowBits, MemoryLevel,
                                      Z_DEFAULT_STRATEGY);
        init != Z_OK)
        return DeflateFailure{init};
    const auto endStream = qScopeGuard([&stream] { deflateEnd(&stream); });
    try {
        // Room for the whole piece, its closing or its flush marker included; grown if ever short.
        piece.bytes.resize(qsizetype(deflateBound(&stream, uLong(text.size()))) + 16);
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
        qint64 inputLeft = text.size();
        qint64 written = 0;
        const int finalFlush = last ? Z_FINISH : Z_SYNC_FLUSH;
        for (;;) {
            const auto step = uInt(std::min(inputLeft, LargestStep));
            stream.avail_in = step;
            stream.next_out = reinterpret_cast<Bytef *>(piece.bytes.data() + written);
            stream.avail_out = uInt(std::min(piece.bytes.size() - written, LargestStep));
            const qint64 room = stream.avail_out;
            const int flush = inputLeft == step ? finalFlush : Z_NO_FLUSH;
            const int result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR)
                return DeflateFailure{result};
            written += room - stream.avail_out;
            inputLeft -= step - stream.avail_in;
            if (result == Z_STREAM_END || (flush == Z_SYNC_FLUSH && stream.avail_out != 0))
                break;
            if (stream.avail_out == 0)
                piece.bytes.resize(piece.bytes.size() * 2);
        }
        piece.bytes.truncate(written);
    } catch (const std::bad_alloc &) {
        // The room for the compressed bytes could not be had.
        return DeflateFailure{Z_MEM_ERROR};
    }
    return piece;
}

Failure failureOf(DeflateFailure failure)
{
    return {.kind = FailureKind::WorkbookNotCompressed,
            .reason = QString::fromLatin1(zError(failure.code))};
}

quint32 joinedCrc(quint32 first, quint32 second, qint64 secondSize)
{
    return quint32(crc32_combine64(first, second, secondSize));
}

} // namespace quorvel
