#pragma once

#include "input/bytescan.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstring>
#include <utility>

namespace quorvel {

// Text being built line by line, each line ended with CR LF, in one byte array that grows in big
// steps.
class LineText
{
public:
    static constexpr char LineEnd[] = {'\r', '\n'};

    void reserve(qsizetype bytes)
    {
        if (bytes > m_bytes.size())
            m_bytes.resize(bytes);
    }

    void appendLine(QByteArrayView line)
    {
        const qsizetype needed = line.size() + qsizetype(sizeof LineEnd);
        if (m_used + needed > m_bytes.size())
            m_bytes.resize(std::max(m_used + needed, 2 * m_bytes.size()));
        char *at = m_bytes.data() + m_used;
        bytescan::copyShort(at, line.data(), line.size());
        std::memcpy(at + line.size(), LineEnd, sizeof LineEnd);
        m_used += needed;
    }

    // Room for `bytes` more at the end, for a caller that writes lines there itself and then
    // counts them with added().
    char *room(qsizetype bytes)
    {
        if (m_used + bytes > m_bytes.size())
            m_bytes.resize(std::max(m_used + bytes, 2 * m_bytes.size()));
        return m_bytes.data() + m_used;
    }
    void added(qsizetype bytes) { m_used += bytes; }

    qsizetype size() const { return m_used; }

    // The text so far; the builder is empty afterwards.
    QByteArray take()
    {
        m_bytes.resize(m_used);
        m_used = 0;
        return std::exchange(m_bytes, QByteArray());
    }

private:
    QByteArray m_bytes;
    qsizetype m_used = 0;
};

} // namespace quorvel
