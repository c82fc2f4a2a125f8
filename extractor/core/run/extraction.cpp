#include "run/extraction.h"

#include "run/extractiontuning.h"

#include "listing/listingmodel.h"
#include "listing/listingrows.h"
#include "output/outputfile.h"
#include "output/outputtarget.h"
#include "run/deferredrecords.h"
#include "run/inorderpool.h"
#include "run/outofmemory.h"
#include "run/segmentpass.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QThread>

#include <optional>

namespace quorvel {

namespace {

// Replacing an output file must not destroy the source being read.
bool isSameFile(const QString &source, const QString &output)
{
    const QFileInfo outputInfo(output);
    return !output.isEmpty() && outputInfo.exists() &&
           QFileInfo(source).canonicalFilePath() == outputInfo.canonicalFilePath();
}

// What identifies the source's content for a run: a file rewritten or resized while it is read
// shows a different stamp afterwards.
struct SourceStamp
{
    qint64 size;
    QDateTime modified;
    bool operator==(const SourceStamp &) const = default;
};

SourceStamp stampOf(const QString &path)
{
    const QFileInfo info(path);
    return {info.size(), info.lastModified()};
}

// The names of the outputs of a kind whose leftover temporaries a run may remove: the record
// file and the time-named intermediate files, also with a dump's name in front (and an
// underscore), as a run of several dumps names them. Standard data's names end as the terminal
// kinds' intermediate names do; those belong to their kinds.
QRegularExpression outputNames(const KindSettings &settings)
{
    QString notOtherKinds;
    if (settings.filePrefix.isEmpty()) {
        for (const OutputKind kind : {OutputKind::K340, OutputKind::K560})
            notOtherKinds += QStringLiteral("(?<!%1)").arg(
                QRegularExpression::escape(QString::fromLatin1(kindSettings(kind).filePrefix)));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(
        QStringLiteral("(?:.*_)?") +
        QRegularExpression::escape(QString::fromLatin1(settings.filePrefix)) + notOtherKinds +
        QStringLiteral("(\\d{6}|End)\\.txt")));
}

// A terminal kind writes no intermediate file: it would only be deleted at the end of the run.
// A file of its name that is there already is removed all the same, as it would have been
// replaced and then deleted; the failure when that fails, nullopt otherwise.
std::optional<Failure> removeIntermediate(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    // A pipe or a device node of that name is no earlier intermediate file: it stays.
    if (!info.isSymLink() && outputTargetAt(path) == OutputTarget::Stream)
        return Failure{.kind = FailureKind::IntermediateNotAFile, .file = path};
    QFile file(path);
    if (file.remove())
        return std::nullopt;
    return Failure{
        .kind = FailureKind::IntermediateCannotDelete, .file = path, .reason = file.errorString()};
}

// Why an output file could not be made or written: `kind` where the system refused.
Failure outputFailure(const OutputFile &file, FailureKind kind)
{
    switch (file.fault()) {
    case OutputFile::Fault::System:
        break;
    case OutputFile::Fault::DiskFull:
        kind = FailureKind::OutputDiskFull;
        break;
    case OutputFile::Fault::NotReplaceable:
        kind = FailureKind::OutputNotReplaceable;
        break;
    }
    return {.kind = kind, .file = file.path(), .reason = file.errorString()};
}

// The kernel set that QUORVEL_KERNELS names is none this processor runs.
Failure kernelSetRefused(QByteArrayView name)
{
    Failure refused{.kind = FailureKind::KernelSetRefused, .text = QString::fromLatin1(name)};
    for (const KernelSet set : availableKernelSets())
        refused.names << QString::fromLatin1(kernelSetName(set));
    return refused;
}

bool canCreateFileIn(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("quorvel-probe-XXXXXX")));
    return probe.open();
}

// The source is cut into segments, worked on by one thread for each processor the process may
// use, up to MaxWorkers, with at most SegmentsInFlightPerWorker finished segments per thread
// waiting to be put together, which bounds the memory a run needs beyond its listing (about
// 2.5 MB a segment in flight). Beyond four processors two are left to the calling thread and the
// writer, which every segment passes through in turn. A segment is LargeSegmentSize where the
// source gives every worker at least MinSegmentsPerWorker of them, SmallSegmentSize otherwise:
// the larger one halves the hand-overs a gigabyte needs, the smaller keeps small dumps spread
// over the workers. A small dump gets one worker per MinSegmentsPerWorker segments (at least
// MinWorkers): at 10 MB (20 segments) thirteen workers took 1.2 times as long as six did, five
// 0.7 times.
constexpr qint64 SmallSegmentSize = qint64(1) << 19;
constexpr qint64 LargeSegmentSize = qint64(1) << 20;
constexpr int MinSegmentsPerWorker = 4;
constexpr int MinWorkers = 2;
constexpr int MaxWorkers = 32;
constexpr int ProcessorsForTheRest = 2;
constexpr int ProcessorsBeforeOthersAreLeft = 4;
constexpr int SegmentsInFlightPerWorker = 2;

int workerCount()
{
    const int processors = QThread::idealThreadCount();
    return std::clamp(processors > ProcessorsBeforeOthersAreLeft ? processors - ProcessorsForTheRest
                                                                 : processors,
                      1, MaxWorkers);
}

int workersFor(qint64 segmentCount)
{
    return int(std::min<qint64>(workerCount(), std::max(std::min<qint64>(segmentCount, MinWorkers),
                                                        segmentCount / MinSegmentsPerWorker)));
}

qint64 segmentSizeFor(qint64 sourceSize, int workers)
{
    return sourceSize >= LargeSegmentSize * MinSegmentsPerWorker * workers ? LargeSegmentSize
                                                                           : SmallSegmentSize;
}

// One run: the segments of the source are worked on side by side (extractSegment) and put
// together in order on the calling thread: the intermediate or the record file written, the
// listing filled, line numbers made absolute, and the records that join a carry-over piece from
// an earlier segment completed.
class ExtractionRun
{
public:
    ExtractionRun(const ExtractionRequest &request, const RunTuning &tuning)
        : m_request(request)
        , m_settings(kindSettings(request.kind))
        , m_machinePrefix(machinePrefix(request.kind, request.machineText))
        , m_tunedSegmentSize(tuning.segmentSize)
        , m_afterSourceMeasured(tuning.afterSourceMeasured)
        , m_observer(tuning.observer)
        , m_kernels(tuning.kernels ? KernelChoice{tuning.kernels, {}} : kernelSetFromEnvironment())
        , m_commonLines(tuning.commonLines)
    {}

    ExtractionResult run();

private:
    bool isTerminalKind() const { return m_settings.kind != OutputKind::StandardData; }
    std::optional<Failure> runSegments(qint64 sourceSize, OutputFile *intermediate,
                                       OutputFile *recordFile);
    std::optional<Failure> putTogether(SegmentResult &segment, OutputFile *intermediate,
                                       OutputFile *recordFile);
    Failure aboutSource(FailureKind kind, const QString &reason = {}) const
    {
        return {.kind = kind, .file = m_request.sourcePath, .reason = reason};
    }
    ExtractionResult failed(Failure failure) { return failed(QList<Failure>{std::move(failure)}); }
    ExtractionResult failed(QList<Failure> errors);

    const ExtractionRequest &m_request;
    const KindSettings m_settings;
    const QByteArray m_machinePrefix;
    ListingRows m_listing;
    const qint64 m_tunedSegmentSize; // 0: chosen by the source's size
    const std::function<void()> m_afterSourceMeasured;
    const RunObserver m_observer;
    const KernelChoice m_kernels; // chosen once for the whole run
    const bool m_commonLines;
    std::unique_ptr<DeferredRecords> m_deferred; // terminal kinds only
    qint64 m_linesRead = 0;
    bool m_hasData = false;
    qint64 m_firstEndRecordLine = 0;
    qint64 m_lastTextLine = 0;
    qint64 m_nonHexLines = 0;
    QList<qint64> m_firstNonHexLines;
    QByteArray m_firstNonHexLineText;
    qint64 m_goodRecords = 0;
    qint64 m_damagedLines = 0;
    QList<qint64> m_firstDamagedLines;
    QStringList m_badRecords;
    QList<qint64> m_badRecordLines;
};

ExtractionResult ExtractionRun::run()
{
    if (!m_kernels.set || !processorRuns(*m_kernels.set))
        return failed(kernelSetRefused(m_kernels.set ? kernelSetName(*m_kernels.set).toByteArray()
                                                     : m_kernels.refusedName));
    if (m_request.outputFolder.isEmpty())
        return failed(Failure{.kind = FailureKind::NoOutputFolder});

    QFile source(m_request.sourcePath);
    if (QFileInfo(source).exists() && !QFileInfo(source).isFile())
        return failed(aboutSource(FailureKind::SourceNotAFile));
    if (!source.open(QIODevice::ReadOnly))
        return failed(aboutSource(FailureKind::SourceCannotOpen, source.errorString()));
    source.close();
    const SourceStamp stamp = stampOf(source.fileName());
    if (m_afterSourceMeasured)
        m_afterSourceMeasured();

    const QTime time = m_request.timeOfDay.isValid() ? m_request.timeOfDay : QTime::currentTime();
    const auto [intermediatePath, recordPath] = outputPaths(m_request, time);
    for (const QString &output : {intermediatePath, recordPath}) {
        if (isSameFile(source.fileName(), output))
            return failed(aboutSource(FailureKind::SourceIsOutput));
    }

    if (m_request.removesStaleTemporaries)
        removeStaleTemporaries(m_request.outputFolder, m_settings.kind);
    // Standard data writes the intermediate file, a terminal kind the record file alone.
    std::optional<OutputFile> intermediate;
    std::optional<OutputFile> recordFile;
    OutputFile &output =
        isTerminalKind() ? recordFile.emplace(recordPath) : intermediate.emplace(intermediatePath);
    if (!output.open())
        return failed(outputFailure(output, FailureKind::OutputCannotCreate));
    if (isTerminalKind())
        m_deferred = DeferredRecords::make(*m_kernels.set, m_settings, m_machinePrefix);

    if (const auto error = runSegments(stamp.size, intermediate ? &*intermediate : nullptr,
                                       recordFile ? &*recordFile : nullptr))
        return failed(*error);
    if (stampOf(source.fileName()) != stamp)
        return failed(aboutSource(FailureKind::SourceChanged));
    // An empty file, or one with only its end record, would replace earlier results with none.
    if (!m_hasData)
        return failed(aboutSource(FailureKind::SourceHasNoData));
    // A damaged or cut dump is refused when asked, else named in the warnings.
    const bool refused = m_request.damagedLinesAreErrors;
    QList<Failure> warnings;
    if (m_damagedLines > 0) {
        Failure damaged = aboutSource(refused ? FailureKind::DamagedLinesRefused
                                              : FailureKind::DamagedLinesTaken);
        damaged.count = m_damagedLines;
        damaged.lines = m_firstDamagedLines;
        damaged.partCount = m_nonHexLines;
        damaged.partLines = m_firstNonHexLines;
        damaged.text = QString::fromLatin1(m_firstNonHexLineText);
        warnings << damaged;
    }
    if (m_firstEndRecordLine == 0) {
        warnings << aboutSource(refused ? FailureKind::NoEndRecordRefused
                                        : FailureKind::NoEndRecordTaken);
    } else if (m_lastTextLine > m_firstEndRecordLine) {
        Failure after = aboutSource(refused ? FailureKind::LinesAfterEndRecordRefused
                                            : FailureKind::LinesAfterEndRecordTaken);
        after.line = m_firstEndRecordLine;
        after.limit = m_lastTextLine;
        warnings << after;
    }
    if (!warnings.isEmpty() && refused)
        return failed(std::move(warnings));
    // The wrong kind finds no delimiter, or no piece of a record's length: an empty record file
    // would replace the earlier records with none.
    const bool noRecordsFound = isTerminalKind() && m_goodRecords == 0 && m_badRecords.isEmpty();
    if (noRecordsFound) {
        Failure none = aboutSource(refused ? FailureKind::NoRecordsFoundRefused
                                           : FailureKind::NoRecordsFoundTaken);
        none.text = QFileInfo(recordPath).isFile() ? recordPath : QString();
        warnings << none;
        if (refused)
            return failed(std::move(warnings));
    } else if (!output.commit()) {
        if (isTerminalKind())
            (void)removeIntermediate(intermediatePath);
        return failed(outputFailure(output, FailureKind::OutputCannotWrite));
    }

    ExtractionResult result;
    result.ok = true;
    result.linesRead = m_linesRead;
    result.listing = std::move(m_listing);
    result.damagedLines = m_damagedLines;
    result.firstDamagedLines = m_firstDamagedLines;
    result.warnings = std::move(warnings);
    if (!isTerminalKind()) {
        result.total = m_linesRead;
        result.targetPath = intermediate->path();
        return result;
    }
    result.total = m_goodRecords;
    result.badRecords = std::move(m_badRecords);
    result.badRecordLines = std::move(m_badRecordLines);
    result.noRecordsFound = noRecordsFound;
    if (!noRecordsFound)
        result.targetPath = recordFile->path();
    if (const auto notDeleted = removeIntermediate(intermediatePath))
        result.warnings << *notDeleted;
    return result;
}

std::optional<Failure> ExtractionRun::runSegments(qint64 sourceSize, OutputFile *intermediate,
                                                  OutputFile *recordFile)
{
    const qint64 segmentSize =
        m_tunedSegmentSize > 0 ? m_tunedSegmentSize : segmentSizeFor(sourceSize, workerCount());
    const qint64 segmentCount = std::max<qint64>(1, (sourceSize + segmentSize - 1) / segmentSize);
    const int workers = m_request.maxWorkers > 0
                            ? std::min(m_request.maxWorkers, workersFor(segmentCount))
                            : workersFor(segmentCount);
    std::optional<Failure> error;
    return formedWithinMemory([&]() -> std::optional<Failure> {
        produceInOrder<SegmentResult>(
            segmentCount, workers, qint64(workers) * SegmentsInFlightPerWorker,
            [&](qint64 index) {
                const SourceSegment segment{index * segmentSize,
                                            std::min(sourceSize, (index + 1) * segmentSize)};
                return extractSegment(m_request.sourcePath, segment, sourceSize, m_settings,
                                      m_machinePrefix, SegmentWay{*m_kernels.set, m_commonLines});
            },
            [&](qint64 index, SegmentResult &segment) {
                if (m_observer.stopRequested && m_observer.stopRequested())
                    error = Failure{.kind = FailureKind::RunStopped};
                else
                    error = putTogether(segment, intermediate, recordFile);
                if (!error && m_observer.progress)
                    m_observer.progress(std::min(sourceSize, (index + 1) * segmentSize),
                                        sourceSize);
                return !error;
            });
        return error;
    });
}

std::optional<Failure> ExtractionRun::putTogether(SegmentResult &segment, OutputFile *intermediate,
                                                  OutputFile *recordFile)
{
    const qint64 lineBase = m_linesRead;
    m_linesRead += segment.lineCount;
    m_hasData |= segment.hasData;
    if (m_firstEndRecordLine == 0 && segment.firstEndRecordLine > 0)
        m_firstEndRecordLine = lineBase + segment.firstEndRecordLine;
    if (segment.lastTextLine > 0)
        m_lastTextLine = lineBase + segment.lastTextLine;
    for (const qint64 line : segment.firstDamagedLines) {
        if (m_firstDamagedLines.size() < NamedDamagedLines)
            m_firstDamagedLines.append(lineBase + line);
    }
    m_damagedLines += segment.damagedLines;
    for (const qint64 line : segment.firstNonHexLines) {
        if (m_firstNonHexLines.size() < NamedDamagedLines)
            m_firstNonHexLines.append(lineBase + line);
    }
    if (m_nonHexLines == 0 && segment.nonHexLines > 0)
        m_firstNonHexLineText = segment.firstNonHexLineText;
    m_nonHexLines += segment.nonHexLines;
    if (segment.readError)
        return aboutSource(FailureKind::SourceReadFailed, *segment.readError);
    if (segment.sourceChanged)
        return aboutSource(FailureKind::SourceChanged);
    if (segment.badLine) {
        Failure bad = aboutSource(FailureKind::BadByteCount);
        bad.line = lineBase + *segment.badLine;
        bad.text = QString::fromLatin1(segment.badLineText);
        return bad;
    }
    if (intermediate && !intermediate->write(std::move(segment.intermediate)))
        return outputFailure(*intermediate, FailureKind::OutputCannotWrite);
    if (!m_listing.hasRoomFor(segment.listing.size() + qsizetype(segment.deferred.lines.size()) +
                              1)) {
        return Failure{.kind = FailureKind::ListingTooLong, .limit = ListingRows::MaxRows};
    }
    if (!recordFile) {
        m_listing.appendChunk(std::move(segment.listing), lineBase);
        return std::nullopt;
    }

    // The records of the deferred lines come before all others of the segment.
    DeferredRecords::Completed completed = m_deferred->complete(segment);
    m_goodRecords += completed.listing.size() + segment.listing.size();
    for (auto *part : {&completed.badRecords, &segment.badRecords})
        m_badRecords.append(std::move(*part));
    for (const auto *lines : {&completed.badRecordLines, &segment.badRecordLines}) {
        for (const qint64 line : *lines)
            m_badRecordLines.append(lineBase + line);
    }
    m_listing.appendChunk(std::move(completed.listing), lineBase);
    m_listing.appendChunk(std::move(segment.listing), lineBase);
    if (!recordFile->write(std::move(completed.records)) ||
        !recordFile->write(std::move(segment.records)))
        return outputFailure(*recordFile, FailureKind::OutputCannotWrite);
    return std::nullopt;
}

ExtractionResult ExtractionRun::failed(QList<Failure> errors)
{
    ExtractionResult result;
    result.errors = std::move(errors);
    return result;
}

} // namespace

ExtractionResult runExtraction(const ExtractionRequest &request, const RunObserver &observer)
{
    RunTuning tuning;
    tuning.observer = observer;
    return ExtractionRun(request, tuning).run();
}

ExtractionResult runExtraction(const ExtractionRequest &request, const RunTuning &tuning)
{
    return ExtractionRun(request, tuning).run();
}

ExtractionResult runExtraction(const ExtractionRequest &request, ListingModel &listing)
{
    return runExtraction(request, listing, RunTuning());
}

ExtractionResult runExtraction(const ExtractionRequest &request, ListingModel &listing,
                               qint64 segmentSize)
{
    RunTuning tuning;
    tuning.segmentSize = segmentSize;
    return runExtraction(request, listing, tuning);
}

ExtractionResult runExtraction(const ExtractionRequest &request, ListingModel &listing,
                               const RunTuning &tuning)
{
    listing.clear();
    ExtractionResult result = ExtractionRun(request, tuning).run();
    listing.setRows(std::move(result.listing));
    result.listing = ListingRows();
    return result;
}

void removeStaleTemporaries(const QString &folder, OutputKind kind)
{
    OutputFile::removeStaleTemporaries(folder, outputNames(kindSettings(kind)));
}

OutputPaths outputPaths(const ExtractionRequest &request, const QTime &time)
{
    const KindSettings settings = kindSettings(request.kind);
    const QDir folder(request.outputFolder);
    const auto path = [&](const QString &name) {
        return folder.filePath(request.outputNamePrefix + name);
    };
    return {path(intermediateFileName(settings, time)),
            settings.kind == OutputKind::StandardData ? QString() : path(recordFileName(settings))};
}

QString chooseOutputFolder(const QString &programFolder, const QString &sourcePath,
                           ProgramFolderUse use)
{
    if (use == ProgramFolderUse::WhenWritable && canCreateFileIn(programFolder))
        return programFolder;
    const QString sourceFolder = QFileInfo(sourcePath).absolutePath();
    if (!sourcePath.isEmpty() && canCreateFileIn(sourceFolder))
        return sourceFolder;
    return {};
}

} // namespace quorvel
