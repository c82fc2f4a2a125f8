#include "records/recordsink.h"

#include "kernels/dispatch.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quorvel {

template<class Kernels>
RecordSink<Kernels>::RecordSink(const KindSettings &settings, QByteArrayView machinePrefix,
                                const Outputs &outputs)
    : m_machineType(settings.machineType)
    , m_pieceTest(settings.machineType, machinePrefix, settings.suffix)
    , m_prefix(endOf(machinePrefix))
    , m_suffix(endOf(settings.suffix))
    , m_recordRoom(machinePrefix.size() + settings.recordLength + settings.suffix.size() +
                   qsizetype(sizeof LineEnd) + 2 * EndWordSize + UsualReach)
    , m_usualLength(
          usualLengthOf(m_pieceTest, settings.recordLength, machinePrefix, settings.suffix))
    , m_outputs(outputs)
{}

template<class Kernels>
qsizetype RecordSink<Kernels>::usualLengthOf(const PieceTest &test, int recordLength,
                                             QByteArrayView machinePrefix, QByteArrayView suffix)
{
    const bool usual = test.covers(recordLength) && recordLength >= Wide &&
                       recordLength <= UsualReach && machinePrefix.size() <= EndWordSize &&
                       suffix.size() <= EndWordSize;
    return usual ? recordLength : -1;
}

template<class Kernels>
typename RecordSink<Kernels>::End RecordSink<Kernels>::endOf(QByteArrayView text)
{
    End end{text.toByteArray(), {}};
    // An empty view may have no data at all, which memcpy must not be given.
    if (!text.isEmpty())
        std::memcpy(end.word, text.data(), size_t(std::min(text.size(), EndWordSize)));
    return end;
}

template<class Kernels> void RecordSink<Kernels>::reserve(qsizetype bytes)
{
    if (bytes > m_text.size()) {
        m_text.resize(bytes);
        m_textData = m_text.data();
    }
}

template<class Kernels> QByteArray RecordSink<Kernels>::takeText()
{
    m_text.resize(m_used);
    m_used = 0;
    m_textData = nullptr;
    return std::exchange(m_text, QByteArray());
}

template<class Kernels> void RecordSink<Kernels>::grow()
{
    m_text.resize(std::max(m_used + m_recordRoom, 2 * m_text.size()));
    m_textData = m_text.data();
}

template<class Kernels> void RecordSink<Kernels>::addBad(QByteArrayView record)
{
    m_outputs.badRecords.append(QString::fromLatin1(record));
    m_outputs.badRecordLines.push_back(m_lineNumber);
}

#define QUORVEL_INSTANTIATE(Kernels) template class RecordSink<Kernels>;
QUORVEL_FOR_EACH_KERNEL_SET(QUORVEL_INSTANTIATE)
#undef QUORVEL_INSTANTIATE

} // namespace quorvel
