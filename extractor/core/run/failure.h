#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quorvel {

// Why a run, a staff list, a period or a workbook did not come to its good end, or what is odd
// in what it read. Each kind says which fields of a Failure it fills in. Only the catalogue
// (describe()) puts a failure into words; the core, the payroll side and the workbook writer
// return kinds and fields.
enum class FailureKind {
    // The dump; `file` is its path as the user named it.
    SourceCannotOpen, // `reason`
    SourceNotAFile,   // a folder, a device or a pipe
    SourceIsOutput,   // an output of the run would replace it
    SourceReadFailed, // `reason`
    SourceChanged,    // rewritten or resized while it was read
    SourceHasNoData,  // empty, or only an end record
    BadByteCount,     // `line`; `text` the line's bytes, one character each (Latin-1)
    // A dump's lines that are no whole record: `count` of them, `lines` the first few; among
    // them `partCount` whose data holds other characters than hexadecimal digits, `partLines`
    // the first few and `text` the first one's bytes (Latin-1). Taken: the results are saved
    // all the same; Refused: the run stops and earlier outputs stay.
    DamagedLinesTaken,
    DamagedLinesRefused,
    NoEndRecordTaken, // the transfer may have stopped early
    NoEndRecordRefused,
    LinesAfterEndRecordTaken, // `line` the end record's, `limit` the last line with text
    LinesAfterEndRecordRefused,
    // A terminal kind's dump with data in which no record at all was found; `text` the record
    // file that stays as it was, empty where there is none.
    NoRecordsFoundTaken,
    NoRecordsFoundRefused,

    // An output; `file` is its path.
    OutputCannotCreate,       // `reason`
    OutputCannotWrite,        // `reason`
    OutputDiskFull,           // `reason`: the system's words
    OutputNotReplaceable,     // a folder, a device or a pipe has its name
    IntermediateCannotDelete, // `reason`
    IntermediateNotAFile,     // a device or a pipe of its name, kept as it is

    // The run.
    RunStopped,       // by the user
    NoOutputFolder,   // none was given or none could be chosen
    ListingTooLong,   // `limit` the most rows a listing holds
    KernelSetRefused, // `text` the name asked for, `names` the sets this processor runs
    OutOfMemory,      // a run's or a period's results could not be formed

    // quorvel-cli's run of many dumps; nothing is written.
    OutputFolderMissing, // `file` the folder given with -o
    DumpWouldBeReplaced, // `file` the dump, `text` the dump or option whose output it would be
    // `file` the output, `names` the two dumps or options that would write it; across folders
    // `names` also holds the names each output would have with --prefix-folder.
    OutputsClash,
    OutputsClashAcrossFolders,
    // `file` the folder; `names` the program and the host that hold it, `count` its process.
    FolderLocked,
    FolderLockedByUnknown,

    // The staff list; `file` is its path as the user named it, empty for a list read from bytes.
    // A refusal leaves the period's outputs unwritten; the last two are warnings.
    StaffCannotRead,     // `reason`: it could not be opened or read
    StaffNotRegular,     // a folder, a device or a pipe
    StaffTooLarge,       // `count` bytes at least, `limit` the most a list holds
    StaffNotText,        // neither UTF-8 nor GB18030
    StaffNotInEncoding,  // `text`: the encoding the user named
    StaffUnclosedQuote,  // `line`
    StaffNoHeading,      // its first row names no id and name columns
    StaffHeadingIsData,  // its first row is a person's
    StaffTooManyFields,  // `line`, `count` fields, `limit` columns named
    StaffIdNotDigits,    // `line`, `text`: the id
    StaffDuplicateId,    // `line`, `text`: the id, `count`: the line it stands on first
    StaffBadDayStart,    // `line`, `text`: the day start
    StaffNoName,         // `line`, `text`: the id; a warning
    StaffNamesLookWrong, // `count` names, the first on `line`, read as `text`; a warning

    // A workbook; `file` is its path once it is known.
    WorkbookTooManyRows,        // `count` rows, `limit` the most below the heading
    WorkbookCellTooLong,        // `text`: the cell (D5), `count` characters, `limit` the most
    WorkbookTooLarge,           // it would reach 4 GiB
    WorkbookNotCompressed,      // `reason`: zlib's
    WorkbookBadSheetName,       // `text`: the name
    WorkbookReplacedCharacters, // `count` cells, `text` the first ones named; a warning

    // The period's outputs (--csv, --rejects, --daily, the window's export); `file` is the
    // output's path as the user named it.
    OutputNotAFile,           // a folder or a device other than a character device
    PeriodOutputCannotCreate, // `reason`
    PeriodOutputCannotWrite,  // `reason`
    OutputNoLongerReplaced,   // something else was put at its path while the run went on
    PeriodDumpsNotRead,       // `count` of `limit` dumps could not be read
};

// What a failure says apart from its kind. `file` is the path as the user named it; `line` is
// counted from 1; `reason` is the system's own words; `limit` a bound that was passed; `count`
// how many lines, rows or dumps; `text` a quoted line, field or name.
struct Failure
{
    FailureKind kind;
    QString file = {};
    QString reason = {};
    qint64 line = 0;
    qint64 count = 0;
    qint64 limit = 0;
    QString text = {};
    // Where a failure names many lines or further names, as its kind says.
    QList<qint64> lines = {};
    qint64 partCount = 0;
    QList<qint64> partLines = {};
    QStringList names = {};

    friend bool operator==(const Failure &, const Failure &) = default;
};

// Where the user reads a failure: the window (its buttons and boxes, always in its Chinese) or
// quorvel-cli (its options, in the language of the terminal's catalogue).
enum class Wording { Window, CommandLine };

// The one place where failures become words; every kind has its case.
[[nodiscard]] QString describe(const Failure &failure, Wording wording);
// Several failures of one run, a paragraph each.
[[nodiscard]] QString describe(const QList<Failure> &failures, Wording wording);

} // namespace quorvel
