#include "run/deferredrecords.h"

#include "kernels/dispatch.h"
#include "records/recordassembler.h"
#include "records/recordsink.h"

namespace quorvel {

namespace {

template<class Kernels> class DeferredRecordsWith final : public DeferredRecords
{
public:
    DeferredRecordsWith(const KindSettings &settings, const QByteArray &machinePrefix)
        : m_settings(settings)
        , m_machinePrefix(machinePrefix)
        , m_assembler(settings, machinePrefix)
    {}

    Completed complete(const SegmentResult &segment) override
    {
        using FirstPiece = typename RecordAssembler<Kernels>::FirstPiece;
        Completed completed;
        completed.listing.setKernelSet(Kernels::Set);
        completed.listing.setCommonEnds(m_machinePrefix, m_settings.suffix);
        RecordSink<Kernels> sink(m_settings, m_machinePrefix,
                                 typename RecordSink<Kernels>::Outputs{completed.listing,
                                                                       completed.badRecords,
                                                                       completed.badRecordLines});
        const SegmentResult::Deferred &deferred = segment.deferred;
        for (const auto &[lineNumber, data] : deferred.lines) {
            sink.setLineNumber(lineNumber);
            m_assembler.takeLine(data, FirstPiece::Take, sink);
        }
        if (deferred.delimiterLine) {
            sink.setLineNumber(*deferred.delimiterLine);
            m_assembler.takeFirstPiece(deferred.delimiterLineFirstPiece, sink);
            m_assembler.setCarry(segment.carryAtEnd);
        }
        completed.records = sink.takeText();
        completed.listing.squeeze();
        return completed;
    }

private:
    const KindSettings m_settings;
    const QByteArray m_machinePrefix;
    RecordAssembler<Kernels> m_assembler; // holds the carry-over piece between segments
};

} // namespace

std::unique_ptr<DeferredRecords> DeferredRecords::make(KernelSet kernels,
                                                       const KindSettings &settings,
                                                       const QByteArray &machinePrefix)
{
    return kernels::withKernels(kernels, [&](auto set) -> std::unique_ptr<DeferredRecords> {
        return std::make_unique<DeferredRecordsWith<decltype(set)>>(settings, machinePrefix);
    });
}

} // namespace quorvel
