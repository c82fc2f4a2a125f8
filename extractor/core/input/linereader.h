#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

namespace quorvel {

// Reads a text file's lines as bytes, in big chunks: a line ends at LF, CR LF or a lone CR, the
// last line needs no end mark, and trailing blanks are removed. Memory stays bounded by the
// chunk size whatever the line lengths: a line longer than keptLength that runs across a chunk
// end may be handed over as its first keptLength characters (untrimmed when non-blank text
// follows them), so callers must never look beyond keptLength characters.
class LineReader
{
public:
    static constexpr qsizetype DefaultChunkSize = qsizetype(1) << 20;

    enum class Status { Line, End, ReadError };

    LineReader(QIODevice &device, qsizetype keptLength, qsizetype chunkSize = DefaultChunkSize);

    // The next line, valid until the next call.
    Status next(QByteArrayView &line);
    // The bytes read and not yet handed over, for a caller that takes whole lines from their
    // start itself (see skipLines()); empty where the reader must look at them first.
    QByteArrayView unread() const
    {
        return m_skipLf ? QByteArrayView()
                        : QByteArrayView(m_buffer.constData() + m_begin, m_end - m_begin);
    }
    // Where in the device unread() begins.
    qint64 unreadPosition() const { return m_bufferPosition + m_begin; }
    // The caller has taken the first `bytes` of unread(): whole lines, each ended by CR LF or LF.
    void skipLines(qsizetype bytes) { m_begin += bytes; }
    // Where in the device the line last handed over begins.
    qint64 lineStart() const { return m_lineStart; }
    // Whether the line last handed over is only the start of a longer one.
    bool lineCut() const { return m_lineCut; }
    // How far the device has been read: after End, its size as met by the reads.
    qint64 devicePosition() const { return m_bufferPosition + m_end; }
    QString errorString() const;

private:
    enum class Fill { Data, End, Error };
    Fill fill(qsizetype keep);
    qsizetype findLineEnd();
    QByteArrayView takeLine(qsizetype begin, qsizetype end);
    Status readOverlongLine(QByteArrayView &line);
    void stepOverLineEnd(qsizetype lineEnd);
    void dropFrom(qsizetype index);

    QIODevice &m_device;
    qsizetype m_keptLength;
    QByteArray m_buffer;
    qint64 m_bufferPosition; // where in the device the buffer's first byte stands
    qint64 m_lineStart = 0;
    qsizetype m_begin = 0; // unread data is [m_begin, m_end)
    qsizetype m_end = 0;
    qsizetype m_nextLf = -1; // first LF at or after m_begin, m_end when none; -1 when unknown
    bool m_deviceAtEnd = false;
    bool m_skipLf = false; // the last line ended in a CR at the end of the data read so far
    bool m_lineCut = false;
};

} // namespace quorvel
