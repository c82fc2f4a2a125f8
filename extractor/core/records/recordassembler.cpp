#include "records/recordassembler.h"

#include "input/bytescan.h"
#include "kernels/dispatch.h"
#include "records/recordreach.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace quorvel {

namespace {

constexpr char Blank = ' ';

bool isLower(uchar c)
{
    return unsigned(c - 'a') < 26u;
}

} // namespace

template<class Kernels>
RecordAssembler<Kernels>::RecordAssembler(const KindSettings &settings, QByteArrayView)
    : m_delimiter(settings.delimiter)
    , m_recordLength(settings.recordLength)
{
    Q_ASSERT(m_delimiter.size() >= 2);
    m_carryRoom.resize(size_t(recordreach::CarryEnd + recordreach::UsualReach));
}

template<class Kernels>
void RecordAssembler<Kernels>::takeLine(QByteArrayView line, FirstPiece firstPiece, Sink &sink)
{
    m_lineHadDelimiter = false;
    m_lineFirstPiece = {};
    while (!line.isEmpty() && line.back() == Blank)
        line.chop(1);
    if (line.isEmpty())
        return;

    const QByteArrayView text = upperCased(line);
    // The pieces are taken as the delimiters are found: the first before the first delimiter,
    // one between each two, the last after the last one.
    qsizetype pieceStart = 0;
    forEachDelimiter(text, [&](qsizetype at) {
        const QByteArrayView piece(text.data() + pieceStart, at - pieceStart);
        if (m_lineHadDelimiter) {
            takeMiddlePiece(piece, sink);
        } else {
            m_lineHadDelimiter = true;
            m_lineFirstPiece = piece;
            if (firstPiece == FirstPiece::Take)
                takeFirst(piece, sink);
        }
        pieceStart = at + m_delimiter.size();
    });
    if (!m_lineHadDelimiter) {
        m_lineFirstPiece = text;
        if (firstPiece == FirstPiece::Take)
            takeFirst(text, sink);
        return;
    }
    takeLastPiece(text.sliced(pieceStart), sink);
}

// The next delimiter among the places in `pairs` (taken from it) that starts at `from` or later;
// -1 when there is none.
template<class Kernels>
inline qsizetype RecordAssembler<Kernels>::nextDelimiter(QByteArrayView line, quint64 &pairs,
                                                         qsizetype from) const
{
    const qsizetype length = m_delimiter.size();
    while (pairs != 0) {
        const qsizetype at = std::countr_zero(pairs);
        pairs &= pairs - 1;
        // One that begins before `from` overlaps the one before.
        if (at >= from && at + length <= line.size() &&
            (length == 2 ||
             bytescan::sameBytes(line.data() + at + 2, m_delimiter.constData() + 2, length - 2)))
            return at;
    }
    return -1;
}

// With `usual`, the records of pieces of the record length go the sink's short ways.
template<class Kernels>
template<bool usual>
Q_ALWAYS_INLINE void RecordAssembler<Kernels>::takeUpperPieces(QByteArrayView line, quint64 pairs,
                                                               Sink &sink)
{
    qsizetype at = nextDelimiter(line, pairs, 0);
    // Without a delimiter the whole line is the first piece.
    const QByteArrayView firstPiece = at < 0 ? line : line.first(at);
    if constexpr (usual)
        takeUsualFirstPiece(firstPiece, sink);
    else
        takeFirst(firstPiece, sink);
    if (at < 0)
        return;
    qsizetype pieceStart = at + m_delimiter.size();
    while ((at = nextDelimiter(line, pairs, pieceStart)) >= 0) {
        const QByteArrayView piece = line.sliced(pieceStart, at - pieceStart);
        if constexpr (usual)
            takeUsualMiddlePiece(piece, sink);
        else
            takeMiddlePiece(piece, sink);
        pieceStart = at + m_delimiter.size();
    }
    if constexpr (usual)
        takeUsualLastPiece(line.sliced(pieceStart), line, sink);
    else
        takeLastPiece(line.sliced(pieceStart), sink);
}

// The same steps as takeLine(), in one short loop over the known pairs: nearly every line of a
// dump comes this way.
template<class Kernels>
void RecordAssembler<Kernels>::takeUpperLine(QByteArrayView line, quint64 pairs, Sink &sink)
{
    Q_ASSERT(!line.isEmpty() && line.back() != Blank && line.size() <= bytescan::MaskPlaces);
    Q_ASSERT(!bytescan::anyLowerCase(line.data(), line.size()));
    if (sink.usualLength() == m_recordLength)
        takeUpperPieces<true>(line, pairs, sink);
    else
        takeUpperPieces<false>(line, pairs, sink);
}

template<class Kernels> void RecordAssembler<Kernels>::setCarry(QByteArrayView carry)
{
    keepCarry(carry);
}

// Dumps are upper-case as a rule, so a line is copied only when it holds a lower-case letter.
template<class Kernels>
inline QByteArrayView RecordAssembler<Kernels>::upperCased(QByteArrayView line)
{
    if (!Kernels::anyLowerCase(line.data(), line.size()))
        return line;
    return upperCopy(line);
}

template<class Kernels> QByteArrayView RecordAssembler<Kernels>::upperCopy(QByteArrayView line)
{
    m_upperLine.resize(line.size());
    char *upper = m_upperLine.data();
    for (qsizetype i = 0; i < line.size(); ++i) {
        const uchar c = uchar(line[i]);
        upper[i] = char(isLower(c) ? c - 'a' + 'A' : c);
    }
    return m_upperLine;
}

// The delimiters of a line from the left, none overlapping another, each handed to `found` as
// its position. The places where the delimiter's first two characters stand are found up to 64
// at a time as the bits of a mask, and only those are compared in full.
template<class Kernels>
template<typename Found>
inline void RecordAssembler<Kernels>::forEachDelimiter(QByteArrayView text, Found &&found)
{
    const char *data = text.data();
    const qsizetype size = text.size();
    const qsizetype length = m_delimiter.size();
    const char *const rest = m_delimiter.constData() + 2;
    // A place is where a pair starts, so a line of n characters has n - 1 of them.
    const qsizetype places = size - 1;
    qsizetype nextAllowed = 0;
    for (qsizetype base = 0; base < places; base += bytescan::MaskPlaces) {
        quint64 pairs =
            Kernels::pairMask(data + base, std::min(bytescan::MaskPlaces, places - base),
                              m_delimiter[0], m_delimiter[1]);
        while (pairs != 0) {
            const qsizetype at = base + std::countr_zero(pairs);
            pairs &= pairs - 1;
            if (at < nextAllowed || at + length > size ||
                (length > 2 && !bytescan::sameBytes(data + at + 2, rest, length - 2)))
                continue;
            nextAllowed = at + length;
            found(at);
        }
    }
}

template<class Kernels> inline void RecordAssembler<Kernels>::keepCarry(QByteArrayView piece)
{
    using recordreach::CarryEnd;
    if (piece.size() <= CarryEnd) {
        m_carryAt = CarryEnd - piece.size();
    } else {
        m_carryAt = 0;
        if (piece.size() > qsizetype(m_carryRoom.size()))
            m_carryRoom.resize(size_t(piece.size()));
    }
    bytescan::copyShort(m_carryRoom.data() + m_carryAt, piece.data(), piece.size());
    m_carrySize = piece.size();
}

template<class Kernels>
void RecordAssembler<Kernels>::takeFirstPiece(QByteArrayView piece, Sink &sink)
{
    takeFirst(piece, sink);
}

template<class Kernels>
Q_ALWAYS_INLINE void RecordAssembler<Kernels>::takeFirst(QByteArrayView piece, Sink &sink)
{
    if (piece.size() == m_recordLength) {
        sink.add(piece);
    } else if (m_carrySize + piece.size() == m_recordLength) {
        sink.add(carry(), piece);
        m_carrySize = 0;
    }
}

// A piece between two delimiters is taken at any length up to L, so a short one reaches the
// validation; an empty one is no record.
template<class Kernels>
Q_ALWAYS_INLINE void RecordAssembler<Kernels>::takeMiddlePiece(QByteArrayView piece, Sink &sink)
{
    if (!piece.isEmpty() && piece.size() <= m_recordLength)
        sink.add(piece);
}

template<class Kernels>
Q_ALWAYS_INLINE void RecordAssembler<Kernels>::takeLastPiece(QByteArrayView piece, Sink &sink)
{
    if (piece.size() == m_recordLength) {
        sink.add(piece);
        m_carrySize = 0;
    } else {
        keepCarry(piece);
    }
}

// The piece rules above, the records of pieces of the record length (the sink's usual length)
// handed to the sink's short ways.
template<class Kernels>
Q_ALWAYS_INLINE void RecordAssembler<Kernels>::takeUsualFirstPiece(QByteArrayView piece, Sink &sink)
{
    if (piece.size() == m_recordLength) {
        sink.addUsual(piece.data());
    } else if (m_carrySize + piece.size() == m_recordLength) {
        sink.addUsualJoined(m_carryRoom.data() + m_carryAt + m_carrySize, m_carrySize,
                            piece.data());
        m_carrySize = 0;
    }
}

template<class Kernels>
Q_ALWAYS_INLINE void RecordAssembler<Kernels>::takeUsualMiddlePiece(QByteArrayView piece,
                                                                    Sink &sink)
{
    if (piece.size() == m_recordLength)
        sink.addUsual(piece.data());
    else if (!piece.isEmpty() && piece.size() < m_recordLength)
        sink.add(piece);
}

// The piece ends the line.
template<class Kernels>
Q_ALWAYS_INLINE void RecordAssembler<Kernels>::takeUsualLastPiece(QByteArrayView piece,
                                                                  QByteArrayView line, Sink &sink)
{
    using recordreach::CarryEnd;
    if (piece.size() == m_recordLength) {
        sink.addUsual(piece.data());
        m_carrySize = 0;
    } else if (piece.size() <= CarryEnd && line.size() >= CarryEnd) {
        std::memcpy(m_carryRoom.data(), line.data() + line.size() - CarryEnd, CarryEnd);
        m_carryAt = CarryEnd - piece.size();
        m_carrySize = piece.size();
    } else {
        keepCarry(piece);
    }
}

#define QUORVEL_INSTANTIATE(Kernels) template class RecordAssembler<Kernels>;
QUORVEL_FOR_EACH_KERNEL_SET(QUORVEL_INSTANTIATE)
#undef QUORVEL_INSTANTIATE

} // namespace quorvel
