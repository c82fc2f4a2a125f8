/*
 * Gathers lines in a buffer and hands them to the save file in large writes, with commit() passing
 * on the remainder before the target is replaced.
 */
#include "linefilewriter.h"

#include <cstring>

namespace quorvel {

namespace {

constexpr char LineEnd[] = {'\r', '\n'};

} // namespace

LineFileWriter::LineFileWriter(const QString &path, qsizetype bufferSize)
    : m_file(path)
{
    m_buffer.resize(bufferSize);
}

bool LineFileWriter::open()
{
    return m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool LineFileWriter::writeLine(QByteArrayView line)
{
    const qsizetype needed = line.size() + qsizetype(sizeof LineEnd);
    if (m_used + needed > m_buffer.size()) {
        if (!flush())
            return false;
        // Nothing is pending after the flush, so growing the buffer for an oversized line has no
        // unwritten bytes to preserve.
        if (needed > m_buffer.size())
            m_buffer.resize(needed);
    }
    char *at = m_buffer.data() + m_used;
    if (!line.isEmpty())
        std::memcpy(at, line.data(), size_t(line.size()));
    std::memcpy(at + line.size(), LineEnd, sizeof LineEnd);
    m_used += needed;
    return true;
}

bool LineFileWriter::commit()
{
    return flush() && m_file.commit();
}

bool LineFileWriter::flush()
{
    const qsizetype used = m_used;
    // Reset before the write, so a failed write drops its bytes too.
    m_used = 0;
    return used == 0 || m_file.write(m_buffer.constData(), used) == used;
}

} // namespace quorvel
