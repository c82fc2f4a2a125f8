#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

class QCommandLineOption;
class QCommandLineParser;

namespace attendance {

// The command-line programs take only exact values, so that a script's typo never reaches a
// terminal or a payroll file; the windows keep their lenient reading of the same boxes.

// A whole number written in ASCII digits alone (no sign, no blank, no fraction, no exponent)
// from `lowest` to `highest`; nullopt for any other text.
[[nodiscard]] std::optional<qint64> exactWholeNumber(QStringView text, qint64 lowest,
                                                     qint64 highest);

// Exactly `count` hexadecimal digits, of either case.
[[nodiscard]] bool isExactHexDigits(QStringView text, qsizetype count);

// The usage error for the first of `options` that was given more than once, whose last value
// would otherwise silently win; empty when each was given at most once.
[[nodiscard]] QString repeatedOptionError(const QCommandLineParser &parser,
                                          const QList<const QCommandLineOption *> &options);

// An argument that the parser took for an unknown option but that is a negative number ("-1",
// "-0.5"), so that its refusal can say which numbers are taken; nullopt when there is none.
[[nodiscard]] std::optional<QString> negativeNumberArgument(const QStringList &arguments);

} // namespace attendance
