#pragma once

#include <QByteArray>
#include <QString>
#include <QTime>

namespace quorvel {

enum class OutputKind { StandardData, K340, K560 };

constexpr qint16 MachineTypeNone = -1;
constexpr qint16 MachineTypeK340 = 0;
constexpr qint16 MachineTypeK560 = 1;

// What an output kind fixes for a run. Standard data has no machine type (-1), no prefix,
// no record length (0), no delimiter and no suffix.
struct KindSettings
{
    OutputKind kind;
    qint16 machineType;
    QByteArray filePrefix;
    int recordLength;
    QByteArray delimiter;
    QByteArray suffix;
};

KindSettings kindSettings(OutputKind kind);

// The machine prefix of a terminal kind from the machine number text; empty for standard data.
// The text's leading numeric part is its value: leading blanks and tabs are skipped, then an
// optional sign, digits with an optional decimal point (at least one digit), and an optional
// exponent (e or E, optional sign, digits); text that does not begin so counts as 0. The value is
// taken exactly from its decimal digits, so huge and negative numbers give definite results:
// - K340: rounded to a whole number, halves to the even one, then its low byte in two's
//   complement as two upper-case hexadecimal digits (18 → 12, 256 → 00, -1 → FF, 1e20 → 00).
// - K560: written in plain decimal (no exponent, no superfluous zeros, a minus sign kept), "000"
//   in front and the last three characters kept (18 → 018, 1234 → 234, 18.5 → 8.5, -5 → 0-5).
QByteArray machinePrefix(OutputKind kind, const QString &machineText);

// The five-digit number of a listing line: "0000" and the decimal number, last five characters.
QString listingNumber(qint64 line);

// The intermediate file's name: file prefix, hhmmss of the given time, ".txt".
QString intermediateFileName(const KindSettings &settings, const QTime &time);

// The record file's name of a terminal kind: file prefix and "End.txt".
QString recordFileName(const KindSettings &settings);

} // namespace quorvel
