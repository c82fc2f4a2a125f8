#pragma once

#include "listing/listingrows.h"
#include "output/outputkind.h"
#include "run/failure.h"

#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>

namespace quorvel {

class ListingModel;

struct ExtractionRequest
{
    QString sourcePath;
    OutputKind kind = OutputKind::K340;
    QString machineText;
    QString outputFolder;
    // Names the intermediate file; an invalid time stands for the time the run starts.
    QTime timeOfDay;
    // Put in front of both output files' names, so that the results of several dumps can share
    // a folder; empty for the plain names.
    QString outputNamePrefix = {};
    // Lines that are no whole record (a wrong checksum, a length that does not match the byte
    // count) fail the run instead of ending it with a warning.
    bool damagedLinesAreErrors = false;
    // At most this many threads work on the source's segments; 0 for as many as its size calls
    // for. Runs of several dumps side by side share the processors this way.
    int maxWorkers = 0;
    // Whether the run removes the stale temporaries of its kind's outputs in its output folder
    // first; false where the caller has done so for the folder (removeStaleTemporaries()), as a
    // run of many dumps into one folder does once for all of them.
    bool removesStaleTemporaries = true;
};

// Where a run's outputs go: the intermediate file (written in standard data; in a terminal kind
// only a file of its name that is there already is removed) and, in a terminal kind, the record
// file.
struct OutputPaths
{
    QString intermediate;
    QString record; // empty for standard data
};

// The output paths of a request in its output folder, its intermediate file named after `time`.
[[nodiscard]] OutputPaths outputPaths(const ExtractionRequest &request, const QTime &time);

// Removes the temporaries that runs which were killed left of `kind`'s outputs in `folder`,
// with or without a dump's name in front; those of living runs stay.
void removeStaleTemporaries(const QString &folder, OutputKind kind);

struct ExtractionResult
{
    bool ok = false;
    // What failed when !ok: one failure, or with damagedLinesAreErrors each way the dump is
    // damaged. describe() puts them into words, a paragraph each.
    QList<Failure> errors;
    // What the user should know although the run succeeded (lines that are no whole record, an
    // intermediate file that could not be deleted).
    QList<Failure> warnings;
    // The lines that are no whole record: how many, and the first few line numbers. Their data
    // is taken as it stands; it may be corrupt.
    qint64 damagedLines = 0;
    QList<qint64> firstDamagedLines;
    // A terminal kind's dump with data in which no record at all was found (good or bad): no
    // record file is written, an earlier one stays as it was, and `warnings` say so.
    bool noRecordsFound = false;
    // The intermediate file (standard data) or the record file (terminal kinds); empty when no
    // record file was written.
    QString targetPath;
    // Lines read (standard data) or good records (terminal kinds).
    qint64 total = 0;
    qint64 linesRead = 0;
    // The bad records of this run, in the order they were found, and beside each the number of
    // the line that completed it.
    QStringList badRecords;
    QList<qint64> badRecordLines;
    // What List1 shows: every line's data in standard data, the good records in the terminal
    // kinds; empty when the run failed.
    ListingRows listing;
};

// What a run says while it goes on, and how it is stopped; both are called on the run's thread,
// between pieces of the work.
struct RunObserver
{
    std::function<void(qint64 bytesDone, qint64 bytesTotal)> progress;
    // True stops the run as a failure: nothing of it is left, earlier files stay.
    std::function<bool()> stopRequested;
};

// One whole extraction, returning when it is over. Standard data leaves the intermediate file as
// its result; a terminal kind writes the record file <prefix>End.txt alone (its intermediate file
// would be deleted at the end, so it is never written) and removes a file of the intermediate's
// name that is there already. Output files are written beside their targets and moved into place
// when complete. On failure nothing half-written is left, earlier output files stay as they were,
// the listing is empty and the result says what failed. The source is worked on in segments by
// several threads; any thread may call it.
[[nodiscard]] ExtractionResult runExtraction(const ExtractionRequest &request,
                                             const RunObserver &observer = {});

// The same, on the calling thread of `listing`, which it clears at the start and fills with the
// result's listing at the end.
[[nodiscard]] ExtractionResult runExtraction(const ExtractionRequest &request,
                                             ListingModel &listing);

// Whether the output files may go into the program's folder. An installed program's folder is a
// system folder, which must never receive a user's files.
enum class ProgramFolderUse { WhenWritable, Never };

// Where the output files go: the program's folder when that is allowed and a file can be made
// there, otherwise the source file's folder when one can be made there, otherwise empty.
QString chooseOutputFolder(const QString &programFolder, const QString &sourcePath,
                           ProgramFolderUse use = ProgramFolderUse::WhenWritable);

} // namespace quorvel
