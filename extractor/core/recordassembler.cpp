#include "recordassembler.h"

#include "bytescan.h"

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
}

const std::vector<QByteArrayView> &RecordAssembler::takeLine(QByteArrayView line,
                                                             FirstPiece firstPiece)
{
    m_records.clear();
    m_lineHadDelimiter = false;
    m_lineFirstPiece = {};
    while (!line.isEmpty() && line.back() == Blank)
        line.chop(1);
    if (line.isEmpty())
        return m_records;

    const QByteArrayView text = upperCased(line);
    findDelimiters(text);
    m_lineHadDelimiter = !m_delimiterPositions.empty();
    makeRecordRoom(qsizetype(m_delimiterPositions.size()) + 1);
    if (!m_lineHadDelimiter) {
        m_lineFirstPiece = text;
        if (firstPiece == FirstPiece::Take)
            takeFirstPiece(text);
        return m_records;
    }
    m_lineFirstPiece = text.first(m_delimiterPositions.front());
    if (firstPiece == FirstPiece::Take)
        takeFirstPiece(m_lineFirstPiece);
    qsizetype pieceStart = m_delimiterPositions.front() + m_delimiter.size();
    for (size_t i = 1; i < m_delimiterPositions.size(); ++i) {
        takeMiddlePiece(text.sliced(pieceStart, m_delimiterPositions[i] - pieceStart));
        pieceStart = m_delimiterPositions[i] + m_delimiter.size();
    }
    takeLastPiece(text.sliced(pieceStart));
    return m_records;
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
    m_carry.assign(carry.data(), size_t(carry.size()));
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
QByteArrayView RecordAssembler::upperCased(QByteArrayView line)
{
    if (!bytescan::anyLowerCase(line.data(), line.size()))
        return line;
    m_upperLine.resize(line.size());
    char *upper = m_upperLine.data();
    for (qsizetype i = 0; i < line.size(); ++i) {
        const uchar c = uchar(line[i]);
        upper[i] = char(isLower(c) ? c - 'a' + 'A' : c);
    }
    return m_upperLine;
}

// The delimiters of a line from the left, none overlapping another. The places where the
// delimiter's first two characters stand are found sixteen (or eight) at a time, and only those
// are compared in full.
void RecordAssembler::findDelimiters(QByteArrayView text)
{
    m_delimiterPositions.clear();
    const char *data = text.data();
    const qsizetype size = text.size();
    const qsizetype length = m_delimiter.size();
    const char first = m_delimiter[0];
    const char second = m_delimiter[1];
    qsizetype nextAllowed = 0;
    const auto consider = [&](qsizetype at) {
        if (at < nextAllowed || at + length > size ||
            (length > 2 &&
             std::memcmp(data + at + 2, m_delimiter.constData() + 2, size_t(length - 2)) != 0))
            return;
        m_delimiterPositions.push_back(at);
        nextAllowed = at + length;
    };

    qsizetype block = 0;
    // Each block also reads the byte after it, for the second character.
#if defined(__SSE2__)
    // Sixteen at a time where the processor compares them in one step.
    for (; block + bytescan::WideSize < size; block += bytescan::WideSize) {
        unsigned found = bytescan::pairsAt(data + block, first, second);
        while (found != 0) {
            consider(block + std::countr_zero(found));
            found &= found - 1;
        }
    }
    if (size > bytescan::WideSize) {
        // The rest in one step: the last WideSize places, less those already looked at.
        const qsizetype last = size - bytescan::WideSize - 1;
        unsigned found = bytescan::pairsAt(data + last, first, second) >> (block - last);
        while (found != 0) {
            consider(block + std::countr_zero(found));
            found &= found - 1;
        }
        return;
    }
#endif
    for (; block + bytescan::WordSize < size; block += bytescan::WordSize) {
        quint64 found = bytescan::bytesEqualTo(bytescan::load(data + block), first) &
                        bytescan::bytesEqualTo(bytescan::load(data + block + 1), second);
        while (found != 0) {
            consider(block + bytescan::firstFlagged(found));
            found = bytescan::withoutFirstFlagged(found);
        }
    }
    for (qsizetype at = block; at + 1 < size; ++at) {
        if (data[at] == first && data[at + 1] == second)
            consider(at);
    }
}

void RecordAssembler::takeFirstPiece(QByteArrayView piece)
{
    if (piece.size() == m_recordLength) {
        addRecord(piece);
    } else if (qsizetype(m_carry.size()) + piece.size() == m_recordLength) {
        addRecord(carry(), piece);
        m_carry.clear();
    }
}

// A piece between two delimiters is taken at any length up to L, so a short one reaches the
// validation; an empty one is no record.
void RecordAssembler::takeMiddlePiece(QByteArrayView piece)
{
    if (!piece.isEmpty() && piece.size() <= m_recordLength)
        addRecord(piece);
}

void RecordAssembler::takeLastPiece(QByteArrayView piece)
{
    if (piece.size() == m_recordLength) {
        addRecord(piece);
        m_carry.clear();
    } else {
        m_carry.assign(piece.data(), size_t(piece.size()));
    }
}

void RecordAssembler::addRecord(QByteArrayView piece, QByteArrayView continuation)
{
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
