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
};

// What a failure says apart from its kind. `file` is the path as the user named it; `line` is
// counted from 1; `reason` is the system's own words; `limit` a bound that was passed; `count`
// how many lines, rows or dumps; `text` a quoted line, field or name.
struct Failure
{
    FailureKind kind;
    QString file;
    QString reason;
    qint64 line = 0;
    qint64 count = 0;
    qint64 limit = 0;
    QString text;

    friend bool operator==(const Failure &, const Failure &) = default;
};

// Where the user reads a failure: the window (its buttons and boxes, always in its Chinese) or
// quorvel-cli (its options, in the language of the terminal's catalogue).
enum class Wording { Window, CommandLine };

// The one place where failures become words; every kind has its case.
[[nodiscard]] QString describe(const Failure &failure, Wording wording);

} // namespace quorvel
