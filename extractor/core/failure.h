#pragma once

#include <QString>

namespace quorvel {

// Why a run, a staff list, a period or a workbook did not come to its good end, or what is odd
// in what it read. Each kind says which fields of a Failure it fills in. Only the catalogue
// (describe()) puts a failure into words; the core, the payroll side and the workbook writer
// return kinds and fields.
enum class FailureKind {
    // The dump; `file` is its path as the user named it.
    SourceCannotOpen, // `reason`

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
    OutputNotAFile,         // a folder or a device other than a character device
    OutputCannotCreate,     // `reason`
    OutputCannotWrite,      // `reason`
    OutputNoLongerReplaced, // something else was put at its path while the run went on
    PeriodDumpsNotRead,     // `count` of `limit` dumps could not be read
};

// What a failure says apart from its kind. `file` is the path as the user named it; `line` is
// counted from 1; `reason` is the system's own words; `limit` a bound that was passed; `count`
// how many lines, rows or dumps; `text` a quoted line, field or name.
struct Failure
{
    FailureKind kind;
    // Each field has its default, so that a failure names only the fields its kind fills in.
    QString file = {};
    QString reason = {};
    qint64 line = 0;
    qint64 count = 0;
    qint64 limit = 0;
    QString text = {};

    friend bool operator==(const Failure &, const Failure &) = default;
};

// Where the user reads a failure: the window (its buttons and boxes, always in its Chinese) or
// quorvel-cli (its options, in the language of the terminal's catalogue).
enum class Wording { Window, CommandLine };

// The one place where failures become words; every kind has its case.
[[nodiscard]] QString describe(const Failure &failure, Wording wording);

} // namespace quorvel
