#pragma once

#include "listing/listingmodel.h"
#include "run/extractiontuning.h"
#include "run/failure.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>

// Small helpers that turn data fields into dump files and read back what a run wrote.
namespace dumpfixture {

// A suite runs once per kernel set, the set named by QUORVEL_KERNELS; where the processor lacks
// it, runs would be refused, so the suite is skipped (call from initTestCase()).
#define DUMPFIXTURE_SKIP_UNLESS_KERNELS_RUN()                                                      \
    do {                                                                                           \
        if (!quorvel::kernelSetFromEnvironment().set)                                              \
            QSKIP("this processor lacks the kernel set that QUORVEL_KERNELS names");               \
    } while (false)

// A run works on segments of its source side by side. These sizes put segment boundaries at
// every place in small fixtures; 0 stands for the size a run normally uses.
inline const QList<qint64> SegmentSizes{0, 1, 2, 3, 5, 8, 13, 64};

inline QByteArray segmentName(qint64 segmentSize)
{
    return segmentSize == 0 ? QByteArray("usual segments")
                            : "segments of " + QByteArray::number(segmentSize);
}

// Whether a run takes common lines by the kernels' step where it can, or every line the general
// way, which the step must match.
enum class LineWay { Usual, GeneralOnly };

inline quorvel::ExtractionResult run(const quorvel::ExtractionRequest &request,
                                     quorvel::ListingModel &listing, qint64 segmentSize,
                                     LineWay way = LineWay::Usual)
{
    quorvel::RunTuning tuning;
    tuning.segmentSize = segmentSize;
    tuning.commonLines = way == LineWay::Usual;
    return quorvel::runExtraction(request, listing, tuning);
}

// A run's failures and warnings as the window shows them.
inline QString errorText(const quorvel::ExtractionResult &result)
{
    return quorvel::describe(result.errors, quorvel::Wording::Window);
}

inline QString warningText(const quorvel::ExtractionResult &result)
{
    return quorvel::describe(result.warnings, quorvel::Wording::Window);
}

// The end-of-file record that a whole dump ends with, and its line end.
inline const QByteArray EndRecord = ":00000001FF\r\n";

// A dump line carrying exactly the given data characters and no checksum.
inline QByteArray dumpLine(const QByteArray &data)
{
    const int byteCount = int((data.size() + 1) / 2);
    return ':' + QByteArray::number(byteCount, 16).rightJustified(2, '0') + "000000" + data;
}

// A whole Intel HEX record (count, address 0000, type, data, checksum) for data of hexadecimal
// digit pairs: a data record unless another type is given.
inline QByteArray recordLine(const QByteArray &data, char type = 0)
{
    const QByteArray bytes = QByteArray::fromHex(data);
    QByteArray frame = char(bytes.size()) + QByteArray(2, '\0') + type + bytes;
    quint8 sum = 0;
    for (const char byte : frame)
        sum += quint8(byte);
    frame += char(quint8(-sum));
    return ':' + frame.toHex().toUpper().sliced(0, 8) + data + frame.toHex().toUpper().right(2);
}

inline QByteArray dumpOf(const QByteArrayList &dataFields)
{
    QByteArray dump;
    for (const QByteArray &data : dataFields)
        dump += dumpLine(data) + "\r\n";
    return dump;
}

inline QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline QStringList listingLines(const quorvel::ListingModel &listing)
{
    QStringList lines;
    for (int row = 0; row < listing.rowCount(); ++row)
        lines << listing.lineAt(row);
    return lines;
}

inline QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace dumpfixture
