#include "run/segmentpass.h"

#include "input/commonline.h"
#include "input/datafield.h"
#include "input/linecheck.h"
#include "input/linereader.h"
#include "input/linetext.h"
#include "kernels/dispatch.h"
#include "records/recordassembler.h"
#include "records/recordsink.h"

#include <QFile>

namespace quorvel {

namespace {

// A bad line is kept for its message up to this many characters.
constexpr qsizetype KeptBadLineLength = 64;
// The first read covers the segment and this much more, where its last line most likely ends.
constexpr qsizetype ReadOverrun = qsizetype(4) << 10;
// The search for a segment's first line reads this much at a time.
constexpr qsizetype ProbeSize = qsizetype(4) << 10;

// Where the first line beginning in [start, end) begins: after the first line end found from the
// byte before `start` on (a CR LF pair counting as one), or `end` or beyond when there is none.
// Only the segment's own bytes are searched, so that a line running through many segments is not
// read again by each of them. nullopt when the file cannot be read; `shrunk` is set when the
// file ends before `end`.
std::optional<qint64> firstLineStart(QFile &source, qint64 start, qint64 end, bool &shrunk)
{
    if (start == 0)
        return 0;
    if (!source.seek(start - 1))
        return std::nullopt;
    QByteArray probe(ProbeSize, '\0');
    for (qint64 at = start - 1; at < end;) {
        const qint64 read = source.read(probe.data(), std::min(ProbeSize, end - at + 1));
        if (read < 0)
            return std::nullopt;
        if (read == 0) {
            shrunk = true;
            return end;
        }
        for (qsizetype i = 0; i < read && at + i < end; ++i) {
            if (probe[i] == '\n')
                return at + i + 1;
            if (probe[i] == '\r') {
                if (i + 1 < read)
                    return at + i + (probe[i + 1] == '\n' ? 2 : 1);
                char next;
                const qint64 got = source.read(&next, 1);
                if (got < 0)
                    return std::nullopt;
                return at + i + (got == 1 && next == '\n' ? 2 : 1);
            }
        }
        at += read;
    }
    return end;
}

// A line that is no whole record, the last line counted; its characters are looked at only now,
// which a dump rarely has.
void countDamagedLine(SegmentResult &result, QByteArrayView line, QByteArrayView data)
{
    if (result.damagedLines++ < NamedDamagedLines)
        result.firstDamagedLines.push_back(result.lineCount);
    if (!hasNonHexCharacters(data))
        return;
    if (result.nonHexLines++ < NamedDamagedLines)
        result.firstNonHexLines.push_back(result.lineCount);
    if (result.nonHexLines == 1)
        result.firstNonHexLineText =
            line.first(std::min(line.size(), KeptBadLineLength)).toByteArray();
}

// Standard data's two outputs as a kernel fills them with common lines: their data and CR LF in
// the intermediate text, their rows packed in the listing.
class StandardDataRows final : public kernels::CommonRowSink
{
public:
    StandardDataRows(LineText &intermediate, ListingChunk &listing)
        : m_intermediate(intermediate)
        , m_listing(listing)
    {}

    Room room(qsizetype lines) override
    {
        PackedTexts *const rows = m_listing.packedRows(CommonDataLength);
        if (!rows)
            return {};
        return {m_intermediate.room(lines * CommonDataLineLength), rows->rowRoom(lines),
                rows->letterCase()};
    }
    void taken(qint64 firstLine, qsizetype lines, LetterCase letters) override
    {
        m_intermediate.added(lines * CommonDataLineLength);
        m_listing.addPackedRows(firstLine, lines, CommonDataLength, letters);
    }

private:
    LineText &m_intermediate;
    ListingChunk &m_listing;
};

// Kernels: the run's kernel set (kernels/), which the whole segment's work is built for.
template<class Kernels> class SegmentWork
{
public:
    SegmentWork(const KindSettings &settings, const QByteArray &machinePrefix, qint64 size,
                bool commonLines)
        : m_commonLines(commonLines)
    {
        m_result.listing.setKernelSet(Kernels::Set);
        // Room for the segment's size is more than any of these needs as a rule; room that is
        // never written costs no memory.
        m_result.listing.reserveText(size);
        if (settings.kind != OutputKind::StandardData) {
            m_assembler.emplace(settings, machinePrefix);
            m_delimiterStart[0] = settings.delimiter[0];
            m_delimiterStart[1] = settings.delimiter[1];
            m_result.listing.setCommonEnds(machinePrefix, settings.suffix);
            m_records.emplace(settings, machinePrefix,
                              typename RecordSink<Kernels>::Outputs{
                                  m_result.listing, m_result.badRecords, m_result.badRecordLines});
            m_records->reserve(size);
        } else {
            m_intermediate.reserve(size);
        }
    }

    void takeLine(qint64 lineNumber, QByteArrayView line, QByteArrayView data);
    // The whole common lines that `text` begins with, those that begin before startLimit,
    // numbered from firstLine on.
    CommonLines takeCommonLines(QByteArrayView text, qint64 startLimit, qint64 firstLine);
    SegmentResult &result() { return m_result; }
    void finish();

private:
    void takeRecords(qint64 lineNumber, QByteArrayView data);

    std::optional<RecordAssembler<Kernels>> m_assembler;
    char m_delimiterStart[2] = {}; // its first two characters; every delimiter has them
    const bool m_commonLines;      // false: every line goes the general way
    bool m_seenDelimiter = false;
    LineText m_intermediate; // standard data only
    SegmentResult m_result;
    std::optional<RecordSink<Kernels>> m_records; // terminal kinds only; fills m_result
};

template<class Kernels>
void SegmentWork<Kernels>::takeLine(qint64 lineNumber, QByteArrayView line, QByteArrayView data)
{
    if (m_assembler) {
        // Records are the terminal's memory alone; standard data keeps every line's data.
        if (isDataRecord(line))
            takeRecords(lineNumber, data);
    } else {
        m_intermediate.appendLine(data);
        m_result.listing.append(lineNumber, data);
    }
}

// A kernel is handed a line only where CommonLineReach bytes of `text` follow its start.
template<class Kernels>
CommonLines SegmentWork<Kernels>::takeCommonLines(QByteArrayView text, qint64 startLimit,
                                                  qint64 firstLine)
{
    if (!m_commonLines)
        return {};
    if (!m_assembler) {
        StandardDataRows rows(m_intermediate, m_result.listing);
        return Kernels::takeCommonDataLines(text, startLimit, firstLine, rows);
    }
    CommonLines taken;
    while (taken.bytes + CommonLineReach <= text.size() && taken.bytes < startLimit) {
        const char *const line = text.data() + taken.bytes;
        // A line of another record type than data goes the general way, which passes it over.
        if (!isDataRecord(QByteArrayView(line, CommonLineLength)))
            break;
        const qint64 lineNumber = firstLine + taken.lines;
        qsizetype length;
        if (m_seenDelimiter) {
            // The usual case: the line's data comes upper-cased, its delimiters found.
            CommonRecordData data;
            length = Kernels::wholeCommonRecordLine(line, m_delimiterStart[0], m_delimiterStart[1],
                                                    data);
            if (length == 0)
                break;
            m_records->setLineNumber(lineNumber);
            m_assembler->takeUpperLine(QByteArrayView(data.text, CommonDataLength), data.pairs,
                                       *m_records);
        } else {
            length = Kernels::wholeCommonLine(line);
            if (length == 0)
                break;
            takeRecords(lineNumber, QByteArrayView(line + CommonDataPosition, CommonDataLength));
        }
        ++taken.lines;
        taken.bytes += length;
    }
    return taken;
}

template<class Kernels>
void SegmentWork<Kernels>::takeRecords(qint64 lineNumber, QByteArrayView data)
{
    using FirstPiece = typename RecordAssembler<Kernels>::FirstPiece;
    m_records->setLineNumber(lineNumber);
    if (m_seenDelimiter) {
        m_assembler->takeLine(data, FirstPiece::Take, *m_records);
        return;
    }
    // Until the first line with a delimiter, a line's first piece may join a carry-over piece
    // from an earlier segment, so it is left for later; the line's other pieces are not.
    m_assembler->takeLine(data, FirstPiece::Leave, *m_records);
    SegmentResult::Deferred &deferred = m_result.deferred;
    if (!m_assembler->lineHadDelimiter()) {
        if (!data.isEmpty())
            deferred.lines.emplace_back(lineNumber, data.toByteArray());
        return;
    }
    m_seenDelimiter = true;
    deferred.delimiterLine = lineNumber;
    deferred.delimiterLineFirstPiece = m_assembler->lineFirstPiece().toByteArray();
}

template<class Kernels> void SegmentWork<Kernels>::finish()
{
    m_result.intermediate = m_intermediate.take();
    if (m_records)
        m_result.records = m_records->takeText();
    m_result.listing.squeeze();
    if (m_assembler && m_seenDelimiter)
        m_result.carryAtEnd = m_assembler->carry().toByteArray();
}

template<class Kernels>
SegmentResult extractSegmentWith(const QString &sourcePath, SourceSegment segment,
                                 qint64 sourceSize, const KindSettings &settings,
                                 const QByteArray &machinePrefix, bool commonLines)
{
    SegmentWork<Kernels> work(settings, machinePrefix, segment.end - segment.start, commonLines);
    SegmentResult &result = work.result();
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        result.readError = source.errorString();
        return std::move(result);
    }
    const std::optional<qint64> firstLine =
        firstLineStart(source, segment.start, segment.end, result.sourceChanged);
    if (result.sourceChanged)
        return std::move(result);
    if (firstLine && *firstLine >= segment.end) {
        work.finish();
        return std::move(result);
    }
    if (!firstLine || !source.seek(*firstLine)) {
        result.readError = source.errorString();
        return std::move(result);
    }
    LineReader reader(source, MaxCheckedLineLength, segment.end - *firstLine + 1 + ReadOverrun);
    QByteArrayView line;
    LineReader::Status status;
    for (;;) {
        const CommonLines common = work.takeCommonLines(
            reader.unread(), segment.end - reader.unreadPosition(), result.lineCount + 1);
        reader.skipLines(common.bytes);
        result.lineCount += common.lines;
        if (common.lines > 0) {
            result.hasData = true; // a common line always has data
            result.lastTextLine = result.lineCount;
        }
        if ((status = reader.next(line)) != LineReader::Status::Line)
            break;
        if (reader.lineStart() >= segment.end) {
            // A line that begins beyond the size taken at the start: the file has grown.
            result.sourceChanged = reader.lineStart() >= sourceSize;
            break;
        }
        ++result.lineCount;
        const std::optional<QByteArrayView> data = dataField(line);
        if (!data) {
            result.badLine = result.lineCount;
            result.badLineText = line.first(std::min(line.size(), KeptBadLineLength)).toByteArray();
            break;
        }
        if (reader.lineCut() || !lineIsIntact<Kernels>(line))
            countDamagedLine(result, line, *data);
        result.hasData |= !data->isEmpty();
        if (!line.isEmpty())
            result.lastTextLine = result.lineCount;
        if (result.firstEndRecordLine == 0 && isEndOfFileRecord(line))
            result.firstEndRecordLine = result.lineCount;
        work.takeLine(result.lineCount, line, *data);
    }
    if (status == LineReader::Status::ReadError)
        result.readError = reader.errorString();
    if (status == LineReader::Status::End && reader.devicePosition() != sourceSize)
        result.sourceChanged = true;
    work.finish();
    return std::move(result);
}

} // namespace

SegmentResult extractSegment(const QString &sourcePath, SourceSegment segment, qint64 sourceSize,
                             const KindSettings &settings, const QByteArray &machinePrefix,
                             const SegmentWay &way)
{
    return kernels::withKernels(way.kernels, [&](auto set) {
        return extractSegmentWith<decltype(set)>(sourcePath, segment, sourceSize, settings,
                                                 machinePrefix, way.commonLines);
    });
}

} // namespace quorvel
