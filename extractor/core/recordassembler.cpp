#include "recordassembler.h"

#include <cstring>

namespace quorvel {

namespace {

constexpr char Blank = ' ';

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

} // namespace

RecordAssembler::RecordAssembler(const KindSettings &settings, QByteArrayView machinePrefix)
    : m_delimiter(settings.delimiter)
    , m_prefix(machinePrefix.toByteArray())
    , m_suffix(settings.suffix)
    , m_recordLength(settings.recordLength)
{
    Q_ASSERT(!m_delimiter.isEmpty());
}

const std::vector<QByteArrayView> &RecordAssembler::takeLine(QByteArrayView line)
{
    m_records.clear();
    while (!line.isEmpty() && line.back() == Blank)
        line.chop(1);
    if (line.isEmpty())
        return m_records;

    m_line.resize(line.size());
    char *text = m_line.data();
    for (qsizetype i = 0; i < line.size(); ++i)
        text[i] = upper(line[i]);
    const QByteArrayView upperLine(text, line.size());

    // Every record is at most prefix, L and suffix long, and there is at most one per piece;
    // room for all of them keeps the views of this line valid.
    const qsizetype mostRecords = upperLine.size() / m_delimiter.size() + 1;
    m_recordText.clear();
    m_recordText.reserve(
        size_t(mostRecords * (m_prefix.size() + m_recordLength + m_suffix.size())));

    qsizetype delimiterAt = upperLine.indexOf(m_delimiter);
    if (delimiterAt < 0) {
        takeFirstPiece(upperLine);
        return m_records;
    }
    takeFirstPiece(upperLine.first(delimiterAt));
    qsizetype pieceStart = delimiterAt + m_delimiter.size();
    while ((delimiterAt = upperLine.indexOf(m_delimiter, pieceStart)) >= 0) {
        takeMiddlePiece(upperLine.sliced(pieceStart, delimiterAt - pieceStart));
        pieceStart = delimiterAt + m_delimiter.size();
    }
    takeLastPiece(upperLine.sliced(pieceStart));
    return m_records;
}

void RecordAssembler::takeFirstPiece(QByteArrayView piece)
{
    if (piece.size() == m_recordLength) {
        addRecord(piece);
    } else if (m_carry.size() + piece.size() == m_recordLength) {
        addRecord(m_carry, piece);
        m_carry.resize(0);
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
        m_carry.resize(0);
    } else {
        m_carry.resize(piece.size());
        std::memcpy(m_carry.data(), piece.data(), size_t(piece.size()));
    }
}

void RecordAssembler::addRecord(QByteArrayView piece, QByteArrayView continuation)
{
    const size_t start = m_recordText.size();
    for (QByteArrayView part :
         {QByteArrayView(m_prefix), piece, continuation, QByteArrayView(m_suffix)})
        m_recordText.insert(m_recordText.end(), part.begin(), part.end());
    m_records.emplace_back(m_recordText.data() + start, qsizetype(m_recordText.size() - start));
}

} // namespace quorvel
