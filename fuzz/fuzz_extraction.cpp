// Whole extraction runs on arbitrary dumps, each output kind and odd machine texts. Every input
// runs three times: in segments of a size the input chooses and as one segment, with the kernel
// set a run chooses, and in the same segments with the plain kernel set; all must give the same
// result, listing and files. Each run must also keep the promises of a run: a failure
// leaves the listing empty and the output folder as it was (the earlier record files included),
// a success lists exactly what its output file holds, only good records reach the record
// file, and a run that finds no record writes none.

#include "fuzzcheck.h"

#include "listing/listingmodel.h"
#include "output/outputkind.h"
#include "records/errdata.h"
#include "run/extraction.h"
#include "run/extractiontuning.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

using quorvel::ExtractionResult;
using quorvel::ListingModel;
using quorvel::OutputKind;

constexpr OutputKind Kinds[] = {OutputKind::StandardData, OutputKind::K340, OutputKind::K560};
// Put in front of the output files' names; the earlier record files keep the plain names.
const QString NamePrefixes[] = {QString(), QStringLiteral("site 2-"), QStringLiteral("K340Hex_")};
constexpr qint64 OneSegment = qint64(1) << 40;
constexpr int MaxMachineTextBytes = 16;
const QByteArray LineEnd = "\r\n";
const QByteArray EarlierRecords = "earlier records\r\n";

using FolderState = QMap<QString, QByteArray>;

struct Workspace
{
    QTemporaryDir root;
    QString sourcePath = root.filePath(QStringLiteral("dump.hex"));
    QString outputFolder = root.filePath(QStringLiteral("out"));
};

Workspace &workspace()
{
    static Workspace w;
    return w;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

FolderState folderState(const QString &folder)
{
    FolderState state;
    const QDir dir(folder);
    for (const QString &name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        state.insert(name, readFile(dir.filePath(name)));
    return state;
}

// The output folder before each run: the record files of an earlier run of both kinds.
FolderState resetOutputFolder(const QString &folder)
{
    QDir(folder).removeRecursively();
    FUZZ_CHECK(QDir().mkpath(folder));
    for (const OutputKind kind : {OutputKind::K340, OutputKind::K560})
        writeFile(QDir(folder).filePath(quorvel::recordFileName(quorvel::kindSettings(kind))),
                  EarlierRecords);
    return folderState(folder);
}

QByteArray linesOf(const ListingModel &listing)
{
    QByteArray text;
    for (int row = 0; row < listing.rowCount(); ++row)
        text += listing.textAt(row) + LineEnd;
    return text;
}

struct Outcome
{
    ExtractionResult result;
    QStringList listing;
    FolderState folder;
};

void checkPromises(const Outcome &outcome, const ListingModel &listing,
                   const quorvel::ExtractionRequest &request, const QByteArray &prefix,
                   const FolderState &before)
{
    const ExtractionResult &result = outcome.result;
    const OutputKind kind = request.kind;
    const QString &outputFolder = request.outputFolder;
    const quorvel::OutputPaths paths = quorvel::outputPaths(request, request.timeOfDay);
    FUZZ_CHECK(result.ok == result.errors.isEmpty());
    if (!result.ok) {
        FUZZ_CHECK(listing.rowCount() == 0);
        FUZZ_CHECK(outcome.folder == before);
        return;
    }
    if (result.noRecordsFound) {
        // Nothing was written: the earlier record file stays.
        FUZZ_CHECK(kind != OutputKind::StandardData && listing.rowCount() == 0);
        FUZZ_CHECK(result.badRecords.isEmpty() && result.targetPath.isEmpty());
        FUZZ_CHECK(outcome.folder == before);
        return;
    }
    FUZZ_CHECK(listing.rowCount() == result.total);
    for (int row = 1; row < listing.rowCount(); ++row)
        FUZZ_CHECK(listing.lineNumberAt(row - 1) <= listing.lineNumberAt(row));
    if (listing.rowCount() > 0)
        FUZZ_CHECK(listing.lineNumberAt(0) >= 1);

    FUZZ_CHECK(result.badRecordLines.size() == result.badRecords.size());
    for (qsizetype i = 0; i < result.badRecordLines.size(); ++i) {
        FUZZ_CHECK(result.badRecordLines[i] >= 1 && result.badRecordLines[i] <= result.linesRead);
        FUZZ_CHECK(i == 0 || result.badRecordLines[i - 1] <= result.badRecordLines[i]);
    }
    if (listing.rowCount() > 0)
        FUZZ_CHECK(listing.lineNumberAt(listing.rowCount() - 1) <= result.linesRead);

    const QString targetName = QDir(outputFolder).relativeFilePath(result.targetPath);
    FUZZ_CHECK(outcome.folder.value(targetName) == linesOf(listing));
    FolderState expected = before;
    expected.insert(targetName, linesOf(listing));
    const quorvel::KindSettings settings = quorvel::kindSettings(kind);
    if (kind == OutputKind::StandardData) {
        FUZZ_CHECK(result.badRecords.isEmpty());
        FUZZ_CHECK(result.total == result.linesRead);
    } else {
        FUZZ_CHECK(result.targetPath == paths.record);
        for (int row = 0; row < listing.rowCount(); ++row) {
            FUZZ_CHECK(!quorvel::isBadRecord(listing.textAt(row), settings.machineType));
            FUZZ_CHECK(listing.textAt(row).startsWith(prefix));
        }
        for (const QString &bad : result.badRecords)
            FUZZ_CHECK(quorvel::ErrData(bad, settings.machineType));
    }
    // A terminal kind deletes its intermediate file; only a warning may leave it.
    if (result.warnings.isEmpty())
        FUZZ_CHECK(outcome.folder == expected);
}

// kernels: none for the set a run chooses by itself.
Outcome runOnce(const quorvel::ExtractionRequest &request, const QByteArray &prefix,
                qint64 segmentSize, ListingModel &listing,
                std::optional<quorvel::KernelSet> kernels = std::nullopt)
{
    Workspace &w = workspace();
    const FolderState before = resetOutputFolder(w.outputFolder);
    quorvel::RunTuning tuning;
    tuning.segmentSize = segmentSize;
    tuning.kernels = kernels;
    Outcome outcome;
    outcome.result = quorvel::runExtraction(request, listing, tuning);
    for (int row = 0; row < listing.rowCount(); ++row)
        outcome.listing << listing.lineAt(row);
    outcome.folder = folderState(w.outputFolder);
    checkPromises(outcome, listing, request, prefix, before);
    return outcome;
}

// The machine prefix's shape for any text, and its value for a plain whole number.
void checkMachinePrefix(OutputKind kind, const QString &machineText, const QByteArray &prefix)
{
    static const QByteArray UpperHex = "0123456789ABCDEF";
    switch (kind) {
    case OutputKind::StandardData:
        FUZZ_CHECK(prefix.isEmpty());
        return;
    case OutputKind::K340:
        FUZZ_CHECK(prefix.size() == 2 && UpperHex.contains(prefix[0]) &&
                   UpperHex.contains(prefix[1]));
        break;
    case OutputKind::K560:
        FUZZ_CHECK(prefix.size() == 3);
        break;
    }
    constexpr qsizetype MaxPlainDigits = 15;
    const bool plainNumber = !machineText.isEmpty() && machineText.size() <= MaxPlainDigits &&
                             std::all_of(machineText.begin(), machineText.end(),
                                         [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!plainNumber)
        return;
    const qint64 value = machineText.toLongLong();
    const QByteArray expected =
        kind == OutputKind::K340
            ? QByteArray::number(value & 0xFF, 16).toUpper().rightJustified(2, '0')
            : ("000" + QByteArray::number(value)).right(3);
    FUZZ_CHECK(prefix == expected);
}

void checkSameOutcome(const Outcome &outcome, const Outcome &reference)
{
    FUZZ_CHECK(outcome.result.ok == reference.result.ok);
    FUZZ_CHECK(outcome.result.errors == reference.result.errors);
    FUZZ_CHECK(outcome.result.warnings == reference.result.warnings);
    FUZZ_CHECK(outcome.result.targetPath == reference.result.targetPath);
    FUZZ_CHECK(outcome.result.total == reference.result.total);
    FUZZ_CHECK(outcome.result.linesRead == reference.result.linesRead);
    FUZZ_CHECK(outcome.result.badRecords == reference.result.badRecords);
    FUZZ_CHECK(outcome.result.badRecordLines == reference.result.badRecordLines);
    FUZZ_CHECK(outcome.listing == reference.listing);
    FUZZ_CHECK(outcome.folder == reference.folder);
}

} // namespace

// Byte 0 picks the output kind and the name prefix, bytes 1 and 2 the segment size, byte 3 the
// length of the machine text (UTF-8) that follows it; the rest is the dump.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    Workspace &w = workspace();
    FUZZ_CHECK(w.root.isValid());

    const OutputKind kind = Kinds[data[0] % std::size(Kinds)];
    const unsigned segmentChoice = data[1] | unsigned(data[2]) << 8;
    const size_t machineBytes = std::min<size_t>(data[3] % (MaxMachineTextBytes + 1), size - 4);
    const char *rest = reinterpret_cast<const char *>(data) + 4;
    const QString machineText = QString::fromUtf8(rest, qsizetype(machineBytes));
    const QByteArray dump(rest + machineBytes, qsizetype(size - 4 - machineBytes));
    const qint64 segmentSize = 1 + segmentChoice % (dump.size() + 1);

    writeFile(w.sourcePath, dump);
    const QString &namePrefix = NamePrefixes[data[0] / std::size(Kinds) % std::size(NamePrefixes)];
    const quorvel::ExtractionRequest request{
        w.sourcePath, kind, machineText, w.outputFolder, QTime(12, 34, 56), namePrefix};

    const QByteArray prefix = quorvel::machinePrefix(kind, machineText);
    checkMachinePrefix(kind, machineText, prefix);

    ListingModel whole;
    const Outcome reference = runOnce(request, prefix, OneSegment, whole);
    ListingModel segmented;
    const Outcome outcome = runOnce(request, prefix, segmentSize, segmented);
    ListingModel plainSegmented;
    const Outcome plain =
        runOnce(request, prefix, segmentSize, plainSegmented, quorvel::KernelSet::Scalar);

    checkSameOutcome(outcome, reference);
    checkSameOutcome(plain, outcome);
    return 0;
}
