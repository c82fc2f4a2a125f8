#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace quorvel {

// A piece of a deflate stream, compressed on its own so that many pieces can be compressed on
// several threads side by side: each piece but the last ends on a byte boundary without closing
// the stream, so that the pieces, laid end to end, are one stream whose text is theirs laid end
// to end. No piece refers back into another, which costs a little compression at each seam.
struct DeflatedPiece
{
    QByteArray bytes; // raw deflate data, no zlib or gzip wrapper
    quint32 crc = 0;  // CRC-32 of the text
    qint64 textSize = 0;
};

// The text compressed at zlib's default level, as a middle piece or as the stream's last.
[[nodiscard]] DeflatedPiece deflatePiece(QByteArrayView text, bool last);

// The CRC-32 of texts laid end to end, from each one's CRC and size.
[[nodiscard]] quint32 joinedCrc(quint32 first, quint32 second, qint64 secondSize);

} // namespace quorvel
