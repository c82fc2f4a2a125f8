#include "deflatepiece.h"

#include <zlib.h>

#include <limits>
#include <stdexcept>

namespace quorvel {

namespace {

// Raw deflate with the largest window, as a zip archive's entries hold it.
constexpr int RawWindowBits = -15;
constexpr int MemoryLevel = 8;
// zlib takes at most this much input or output in one call.
constexpr qint64 LargestStep = std::numeric_limits<uInt>::max();

} // namespace

DeflatedPiece deflatePiece(QByteArrayView text, bool last)
{
    DeflatedPiece piece;
    piece.textSize = text.size();
    piece.crc = quint32(crc32_z(crc32_z(0, nullptr, 0),
                                reinterpret_cast<const Bytef *>(text.data()), size_t(text.size())));

    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, RawWindowBits, MemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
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
            throw std::logic_error("deflate: inconsistent stream");
        written += room - stream.avail_out;
        inputLeft -= step - stream.avail_in;
        if (result == Z_STREAM_END || (flush == Z_SYNC_FLUSH && stream.avail_out != 0))
            break;
        if (stream.avail_out == 0)
            piece.bytes.resize(piece.bytes.size() * 2);
    }
    deflateEnd(&stream);
    piece.bytes.truncate(written);
    return piece;
}

quint32 joinedCrc(quint32 first, quint32 second, qint64 secondSize)
{
    return quint32(crc32_combine64(first, second, secondSize));
}

} // namespace quorvel
