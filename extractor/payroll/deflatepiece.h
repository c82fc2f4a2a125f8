#pragma once

#include <run/failure.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <variant>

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

// Why a piece could not be compressed: zlib's return code (Z_MEM_ERROR when memory ran out).
struct DeflateFailure
{
    int code = 0;
    bool operator==(const DeflateFailure &) const = default;
};

// zlib's default level, its balance of time and size.
inline constexpr int DefaultDeflateLevel = -1;

// The text compressed as a middle piece or as the stream's last, or why it cannot be. A worker
// thread compresses pieces, so a failure comes back as a value rather than an exception.
[[nodiscard]] std::variant<DeflatedPiece, DeflateFailure>
deflatePiece(QByteArrayView text, bool last, int level = DefaultDeflateLevel);

// Why the file could not be formed, as a failure that names no file yet.
[[nodiscard]] Failure failureOf(DeflateFailure failure);

// The CRC-32 of texts laid end to end, from each one's CRC and size.
[[nodiscard]] quint32 joinedCrc(quint32 first, quint32 second, qint64 secondSize);

} // namespace quorvel
