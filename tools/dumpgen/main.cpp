/*
 * Command-line front end that turns the arguments into DumpOptions, has writeDump() fill the
 * output file and prints the totals. Arguments are checked before the file is opened, so a
 * rejected one leaves the disk alone. The dump goes through a QSaveFile, which puts the new file
 * in place of the old one only at commit(). Errors go to stderr with exit code 1, the summary to
 * stdout.
 */
#include "dumpwriter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {

constexpr double kBytesPerMegabyte = 1e6;

// The match is exact and case-sensitive, so "K340" gives no value and main() reports an unknown
// kind.
std::optional<dumpgen::Content> contentNamed(const QString &name)
{
    if (name == QLatin1String("k340"))
        return dumpgen::Content::K340;
    if (name == QLatin1String("k560"))
        return dumpgen::Content::K560;
    if (name == QLatin1String("raw"))
        return dumpgen::Content::Raw;
    return std::nullopt;
}

int fail(const QString &message)
{
    QTextStream(stderr) << "dumpgen: " << message << '\n';
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dumpgen"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes an Intel HEX dump of a time clock's record memory."));
    parser.addHelpOption();
    const QCommandLineOption kind({"k", "kind"}, "k340, k560 or raw (random bytes).", "kind",
                                  "k340");
    const QCommandLineOption size({"s", "size-mb"}, "Size of the dump in MB (10^6 bytes).", "mb",
                                  "1");
    const QCommandLineOption lines({"l", "lines"},
                                   "Number of 16-byte data lines instead of a size.", "count");
    const QCommandLineOption seed("seed", "Seed of the random records.", "number", "1");
    const QCommandLineOption bad({"b", "bad-share"}, "Share of bad records, 0 to 1.", "share",
                                 "0.05");
    parser.addOptions({kind, size, lines, seed, bad});
    parser.addPositionalArgument("output", "The .hex file to write.");
    // Prints the help or a parse error and ends the process itself in those cases, so the code
    // below sees only options the parser knows.
    parser.process(app);

    if (parser.positionalArguments().size() != 1)
        return fail(QStringLiteral("give exactly one output file"));
    dumpgen::DumpOptions options;
    const std::optional<dumpgen::Content> content = contentNamed(parser.value(kind));
    if (!content)
        return fail(QStringLiteral("unknown kind '%1'").arg(parser.value(kind)));
    options.content = *content;
    bool sizeOk = false;
    const double megabytes = parser.value(size).toDouble(&sizeOk);
    // Starts as true because the lines option has no default: when it is absent, dataLines stays 0
    // and writeDump() goes by size. An explicit 0 has the same effect.
    bool linesOk = true;
    if (parser.isSet(lines))
        options.dataLines = parser.value(lines).toLongLong(&linesOk);
    bool seedOk = false;
    options.seed = parser.value(seed).toULongLong(&seedOk);
    bool badOk = false;
    options.badShare = parser.value(bad).toDouble(&badOk);
    // The size is checked even when a line count is given; its default of 1 passes.
    if (!sizeOk || megabytes <= 0 || !linesOk || options.dataLines < 0 || !seedOk || !badOk ||
        options.badShare < 0 || options.badShare > 1)
        return fail(QStringLiteral("a size, line count, seed or share is not a valid number"));
    // The fraction of a byte is cut off; 0.5 MB becomes 500000.
    options.targetBytes = qint64(megabytes * kBytesPerMegabyte);

    const QString path = parser.positionalArguments().constFirst();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot create %1: %2").arg(path, file.errorString()));
    const dumpgen::DumpSummary summary = dumpgen::writeDump(file, options);
    // commit() runs only when the dump reported no error. Otherwise the file object is dropped
    // uncommitted, and a file already at that path keeps its old content.
    if (!summary.error.isEmpty() || !file.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));

    QTextStream(stdout) << path << ": " << summary.bytes << " bytes, " << summary.dataLines
                        << " data lines, " << summary.goodRecords << " good and "
                        << summary.badRecords << " bad records\n";
    return 0;
}
