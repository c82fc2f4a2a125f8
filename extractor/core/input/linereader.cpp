#include "input/linereader.h"

#include <QIODevice>

#include <cstring>

namespace quorvel {

namespace {

constexpr char Cr = '\r';
constexpr char Lf = '\n';
constexpr char Blank = ' ';

qsizetype trimmedEnd(const char *data, qsizetype begin, qsizetype end)
{
    while (end > begin && data[end - 1] == Blank)
        --end;
    return end;
}

bool allBlank(const char *data, qsizetype begin, qsizetype end)
{
    for (qsizetype i = begin; i < end; ++i) {
        if (data[i] != Blank)
            return false;
    }
    return true;
}

} // namespace

LineReader::LineReader(QIODevice &device, qsizetype keptLength, qsizetype chunkSize)
    : m_device(device)
    , m_keptLength(keptLength)
    , m_bufferPosition(device.pos())
{
    // The kept start of a line sits in front of every refill, so the buffer holds both.
    m_buffer.resize(keptLength + chunkSize);
}

LineReader::Status LineReader::next(QByteArrayView &line)
{
    m_lineCut = false;
    for (;;) {
        if (m_skipLf && m_begin < m_end) {
            if (m_buffer[m_begin] == Lf)
                ++m_begin;
            m_skipLf = false;
        }
        m_lineStart = m_bufferPosition + m_begin;
        const qsizetype lineEnd = findLineEnd();
        if (lineEnd >= 0) {
            line = takeLine(m_begin, lineEnd);
            stepOverLineEnd(lineEnd);
            return Status::Line;
        }
        if (m_deviceAtEnd) {
            if (m_begin == m_end)
                return Status::End;
            line = takeLine(m_begin, m_end);
            m_begin = m_end;
            return Status::Line;
        }
        if (m_end - m_begin > m_keptLength)
            return readOverlongLine(line);
        if (fill(m_end - m_begin) == Fill::Error)
            return Status::ReadError;
    }
}

QString LineReader::errorString() const
{
    return m_device.errorString();
}

// Moves the last `keep` bytes of unread data to the front and reads behind them.
LineReader::Fill LineReader::fill(qsizetype keep)
{
    char *data = m_buffer.data();
    m_bufferPosition += m_end - keep;
    std::memmove(data, data + m_end - keep, size_t(keep));
    m_begin = 0;
    m_end = keep;
    m_nextLf = -1;
    const qint64 read = m_device.read(data + keep, m_buffer.size() - keep);
    if (read < 0)
        return Fill::Error;
    if (read == 0) {
        m_deviceAtEnd = true;
        return Fill::End;
    }
    m_end += qsizetype(read);
    return Fill::Data;
}

// The position of the CR or LF that ends the line at m_begin, or -1 when the data read so far
// holds none. The next LF is remembered, so that files with lone CRs are not scanned again and
// again for an LF far away.
qsizetype LineReader::findLineEnd()
{
    const char *data = m_buffer.constData();
    if (m_nextLf < m_begin) {
        const void *lf = std::memchr(data + m_begin, Lf, size_t(m_end - m_begin));
        m_nextLf = lf ? static_cast<const char *>(lf) - data : m_end;
    }
    const void *cr = std::memchr(data + m_begin, Cr, size_t(m_nextLf - m_begin));
    if (cr)
        return static_cast<const char *>(cr) - data;
    return m_nextLf < m_end ? m_nextLf : -1;
}

QByteArrayView LineReader::takeLine(qsizetype begin, qsizetype end)
{
    const char *data = m_buffer.constData();
    return QByteArrayView(data + begin, trimmedEnd(data, begin, end) - begin);
}

void LineReader::stepOverLineEnd(qsizetype lineEnd)
{
    m_begin = lineEnd + 1;
    if (m_buffer[lineEnd] != Cr)
        return;
    if (m_begin < m_end) {
        if (m_buffer[m_begin] == Lf)
            ++m_begin;
    } else {
        m_skipLf = true;
    }
}

// A line that fills the buffer: its first m_keptLength bytes stay at the front, the rest is
// read only to find its end and whether anything but blanks follows the kept part.
LineReader::Status LineReader::readOverlongLine(QByteArrayView &line)
{
    const char *data = m_buffer.constData();
    bool textFollows = !allBlank(data, m_begin + m_keptLength, m_end);
    dropFrom(m_begin + m_keptLength);
    for (;;) {
        const Fill filled = fill(m_keptLength);
        if (filled == Fill::Error)
            return Status::ReadError;
        data = m_buffer.constData();
        const qsizetype lineEnd = filled == Fill::End ? -1 : findLineEnd();
        const qsizetype restEnd = lineEnd >= 0 ? lineEnd : m_end;
        textFollows = textFollows || !allBlank(data, m_keptLength, restEnd);
        if (lineEnd < 0 && filled == Fill::Data) {
            dropFrom(m_keptLength);
            continue;
        }
        line = textFollows ? QByteArrayView(data, m_keptLength) : takeLine(0, m_keptLength);
        m_lineCut = textFollows;
        if (lineEnd >= 0) {
            stepOverLineEnd(lineEnd);
        } else {
            m_begin = m_end;
        }
        return Status::Line;
    }
}

// Forgets the unread bytes from `index` on, which the next fill() then reads over; the data
// before it stays where it is.
void LineReader::dropFrom(qsizetype index)
{
    m_bufferPosition += m_end - index;
    m_end = index;
}

} // namespace quorvel
