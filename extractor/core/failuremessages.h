#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

class QFile;

namespace quorvel {

class OutputFile;

// What a failed run tells the user.
QString cannotOpenSource(const QFile &source);
QString notAFile(const QFile &source);
QString sourceIsOutput(const QFile &source);
QString cannotReadSource(const QString &path, const QString &reason);
QString sourceChanged(const QString &path);
QString noData(const QString &path);
// Quotes the line, shortened when long, with bytes other than printable ASCII escaped.
QString badByteCount(qint64 lineNumber, QByteArrayView line);
QString cannotCreate(const OutputFile &file);
QString cannotWrite(const OutputFile &file);
QString cannotDelete(const QFile &file);
QString notDeletedNotAFile(const QString &path);
QString runStopped();
enum class DamagedLinesAre { Taken, Refused };
// The damaged lines whose data holds characters that are no hexadecimal digits.
struct NonHexLines
{
    qint64 count = 0;
    QList<qint64> firstLines;
    QByteArray firstLineText;
};
// Names how many lines are no whole record and the first of them, and apart from them those
// whose data holds other characters than hexadecimal digits, quoting the first.
QString damagedLines(const QString &path, qint64 count, const QList<qint64> &firstLines,
                     DamagedLinesAre outcome, const NonHexLines &nonHex = {});
// A dump that ends without its end record: a transfer that stopped early.
QString noEndRecord(const QString &path, DamagedLinesAre outcome);
QString linesAfterEndRecord(const QString &path, qint64 endRecordLine, qint64 lastLine,
                            DamagedLinesAre outcome);
// A terminal kind's dump with data in which no record at all was found: read with the wrong
// kind, or no dump of a terminal. `earlierRecordFile`: the record file that stays as it was, or
// empty where there is none. Translated, as quorvel-cli prints it in the user's language.
QString noRecordsFound(const QString &path, const QString &earlierRecordFile,
                       DamagedLinesAre outcome);
QString noOutputFolder();
QString listingTooLong(qint64 maxRows);
// The kernel set that QUORVEL_KERNELS names is none this processor runs.
QString kernelSetRefused(QByteArrayView name);

} // namespace quorvel
