#pragma once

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
QString runStopped();
enum class DamagedLinesAre { Taken, Refused };
// Names how many lines are no whole record and the first of them.
QString damagedLines(const QString &path, qint64 count, const QList<qint64> &firstLines,
                     DamagedLinesAre outcome);
QString noOutputFolder();
QString listingTooLong(qint64 maxRows);

} // namespace quorvel
