#include "recordassembler.h"

#include "bytescan.h"
#include "recordsink.h"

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

RecordAssembler::RecordAssembler(const KindSettings &settings, QByteArrayView machinePrefix)
    : m_delimiter(settings.delimiter)
    , m_prefix(machinePrefix.toByteArray())
    , m_suffix(settings.suffix)
    , m_recordLength(settings.recordLength)
{
    Q_ASSERT(m_delimiter.size() >= 2);
    std::memset(m_prefixWord, 0, sizeof m_prefixWord);
    std::memset(m_suffixWord, 0, sizeof m_suffixWord);
    std::memcpy(m_prefixWord, m_prefix.constData(), size_t(std::min(m_prefix.size(), EndWordSize)));
    std::memcpy(m_suffixWord, m_suffix.constData(), size_t(std::min(m_suffix.size(), EndWordSize)));
    m_carryRoom.resize(size_t(CarryEnd + RecordSink::UsualReach));
    static_assert(CarryEnd >= RecordSink::UsualReach);
}

const std::vector<QByteArrayView> &RecordAssembler::takeLine(QByteArrayView line,
                                                             FirstPiece firstPiece)
{
    m_records.clear();
    takePieces(line, firstPiece);
    return m_records;
}

void RecordAssembler::takeLine(QByteArrayView line, FirstPiece firstPiece, RecordSink &sink)
{
    m_sink = &sink;
    takePieces(line, firstPiece);
    m_sink = nullptr;
}

void RecordAssembler::takePieces(QByteArrayView line, FirstPiece firstPiece)
{
    m_lineHadDelimiter = false;
    m_lineFirstPiece = {};
    while (!line.isEmpty() && line.back() == Blank)
        line.chop(1);
    if (line.isEmpty())
        return;

    const QByteArrayView text = upperCased(line);
    if (!m_sink) {
        // A line has at most one piece more than it has room for delimiters.
        makeRecordRoom(text.size() / m_delimiter.size() + 1);
    }
    // The pieces are taken as the delimiters are found: the first before the first delimiter,
    // one between each two, the last after the last one.
    qsizetype pieceStart = 0;
    forEachDelimiter(text, [&](qsizetype at) {
        const QByteArrayView piece(text.data() + pieceStart, at - pieceStart);
        if (m_lineHadDelimiter) {
            takeMiddlePiece(piece);
        } else {
            m_lineHadDelimiter = true;
            m_lineFirstPiece = piece;
            if (firstPiece == FirstPiece::Take)
                takeFirstPiece(piece);
        }
        pieceStart = at + m_delimiter.size();
    });
    if (!m_lineHadDelimiter) {
        m_lineFirstPiece = text;
        if (firstPiece == FirstPiece::Take)
            takeFirstPiece(text);
        return;
    }
    takeLastPiece(text.sliced(pieceStart));
}

// The next delimiter among the places in `pairs` (taken from it) that starts at `from` or later;
// -1 when there is none.
inline qsizetype RecordAssembler::nextDelimiter(QByteArrayView line, quint64 &pairs,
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
template<bool usual>
Q_ALWAYS_INLINE void RecordAssembler::takeUpperPieces(QByteArrayView line, quint64 pairs,
                                                      RecordSink &sink)
{
    qsizetype at = nextDelimiter(line, pairs, 0);
    // Without a delimiter the whole line is the first piece.
    const QByteArrayView firstPiece = at < 0 ? line : line.first(at);
    if constexpr (usual)
        takeUsualFirstPiece(firstPiece, sink);
    else
        takeFirstPiece(firstPiece);
    if (at < 0)
        return;
    qsizetype pieceStart = at + m_delimiter.size();
    while ((at = nextDelimiter(line, pairs, pieceStart)) >= 0) {
        const QByteArrayView piece = line.sliced(pieceStart, at - pieceStart);
        if constexpr (usual)
            takeUsualMiddlePiece(piece, sink);
        else
            takeMiddlePiece(piece);
        pieceStart = at + m_delimiter.size();
    }
    if constexpr (usual)
        takeUsualLastPiece(line.sliced(pieceStart), line, sink);
    else
        takeLastPiece(line.sliced(pieceStart));
}

// The same steps as takePieces(), in one short loop over the known pairs: nearly every
// line of a dump comes this way.
void RecordAssembler::takeUpperLine(QByteArrayView line, quint64 pairs, RecordSink &sink)
{
    Q_ASSERT(!line.isEmpty() && line.back() != Blank && line.size() <= bytescan::MaskPlaces);
    Q_ASSERT(!bytescan::anyLowerCase(line.data(), line.size()));
    if (sink.usualLength() == m_recordLength) {
        takeUpperPieces<true>(line, pairs, sink);
    } else {
        m_sink = &sink;
        takeUpperPieces<false>(line, pairs, sink);
        m_sink = nullptr;
    }
}

const std::vector<QByteArrayView> &RecordAssembler::firstPieceRecords(QByteArrayView piece)
{
    m_records.clear();
    makeRecordRoom(1);
    takeFirstPiece(piece);
    return m_records;
}

void RecordAssembler::setCarry(QByteArrayView carry)
{
    keepCarry(carry);
}

// Every record is at most prefix, L and suffix long; room for all of a line's keeps their views
// valid.
void RecordAssembler::makeRecordRoom(qsizetype pieces)
{
    const qsizetype room =
        pieces * (m_prefix.size() + m_recordLength + m_suffix.size()) + EndWordSize;
    if (m_recordText.size() < room)
        m_recordText.resize(room);
    m_recordTextUsed = 0;
}

// Dumps are upper-case as a rule, so a line is copied only when it holds a lower-case letter.
inline QByteArrayView RecordAssembler::upperCased(QByteArrayView line)
{
    if (!bytescan::anyLowerCase(line.data(), line.size()))
        return line;
    return upperCopy(line);
}

QByteArrayView RecordAssembler::upperCopy(QByteArrayView line)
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
template<typename Found>
inline void RecordAssembler::forEachDelimiter(QByteArrayView text, Found &&found)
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
            bytescan::pairMask(data + base, std::min(bytescan::MaskPlaces, places - base),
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

inline void RecordAssembler::keepCarry(QByteArrayView piece)
{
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

Q_ALWAYS_INLINE void RecordAssembler::takeFirstPiece(QByteArrayView piece)
{
    if (piece.size() == m_recordLength) {
        addRecord(piece);
    } else if (m_carrySize + piece.size() == m_recordLength) {
        addRecord(carry(), piece);
        m_carrySize = 0;
    }
}

// A piece between two delimiters is taken at any length up to L, so a short one reaches the
// validation; an empty one is no record.
Q_ALWAYS_INLINE void RecordAssembler::takeMiddlePiece(QByteArrayView piece)
{
    if (!piece.isEmpty() && piece.size() <= m_recordLength)
        addRecord(piece);
}

Q_ALWAYS_INLINE void RecordAssembler::takeLastPiece(QByteArrayView piece)
{
    if (piece.size() == m_recordLength) {
        addRecord(piece);
        m_carrySize = 0;
    } else {
        keepCarry(piece);
    }
}

// The piece rules above, the records of pieces of the record length (the sink's usual length)
// handed to the sink's short ways.
Q_ALWAYS_INLINE void RecordAssembler::takeUsualFirstPiece(QByteArrayView piece, RecordSink &sink)
{
    if (piece.size() == m_recordLength) {
        sink.addUsual(piece.data());
    } else if (m_carrySize + piece.size() == m_recordLength) {
        sink.addUsualJoined(m_carryRoom.data() + m_carryAt + m_carrySize, m_carrySize,
                            piece.data());
        m_carrySize = 0;
    }
}

Q_ALWAYS_INLINE void RecordAssembler::takeUsualMiddlePiece(QByteArrayView piece, RecordSink &sink)
{
    if (piece.size() == m_recordLength)
        sink.addUsual(piece.data());
    else if (!piece.isEmpty() && piece.size() < m_recordLength)
        sink.add(piece);
}

// The piece ends the line.
Q_ALWAYS_INLINE void RecordAssembler::takeUsualLastPiece(QByteArrayView piece, QByteArrayView line,
                                                         RecordSink &sink)
{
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

void RecordAssembler::addRecord(QByteArrayView piece, QByteArrayView continuation)
{
    if (m_sink) {
        m_sink->add(piece, continuation);
        return;
    }
    char *const start = m_recordText.data() + m_recordTextUsed;
    char *at = start;
    // An end up to EndWordSize long is written as one word, which may run past it into room
    // that the record's next part or the next record then fills.
    const auto writeEnd = [&at](const QByteArray &end, const char(&word)[EndWordSize]) {
        if (end.size() <= EndWordSize)
            std::memcpy(at, word, sizeof word);
        else
            std::memcpy(at, end.constData(), size_t(end.size()));
        at += end.size();
    };
    writeEnd(m_prefix, m_prefixWord);
    bytescan::copyShort(at, piece.data(), piece.size());
    at += piece.size();
    if (!continuation.isEmpty()) {
        bytescan::copyShort(at, continuation.data(), continuation.size());
        at += continuation.size();
    }
    writeEnd(m_suffix, m_suffixWord);
    m_recordTextUsed += at - start;
    m_records.emplace_back(start, at - start);
}

} // namespace quorvel
