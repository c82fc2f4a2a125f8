/*
 * Builds the outputs of a run aside and puts them in place only once all of them are complete.
 * PeriodFile::open() chooses where the bytes wait: a new file beside the target, or a temporary
 * file when the target is a stream. write() collects bytes and keeps the first error, which
 * complete() reports, and putInPlace() then renames the file or copies it into the stream.
 * PeriodFiles::commit() completes each file before it places the first, so a failed write leaves
 * the targets untouched, and its outcome lists the paths that were changed.
 */
#include "periodfiles.h"
#include "clitext.h"

#include "batchoptions.h"

#include <output/outputfile.h>
#include <output/outputtarget.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Random names tried for a copy aside before giving up.
constexpr int AsideNameAttempts = 16;
// Digits and lower-case letters: a 32-bit number takes at most seven characters.
constexpr int AsideNameBase = 36;
// A stream is given its bytes in pieces of this size.
constexpr qint64 CopyPieceSize = qint64(1) << 20;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The name only adds to the target's path, so the copy lies in the target's folder and the rename
// in putInPlace() stays within one file system.
QString asidePath(const QString &target)
{
    return target + QLatin1String(quorvel::OutputFile::TemporaryMark) +
           QString::number(QRandomGenerator::global()->generate(), AsideNameBase) +
           QLatin1String(quorvel::OutputFile::TemporarySuffix);
}

std::optional<QString> copyInto(QFile &from, QFile &to)
{
    // Writing left the position at the end; without the seek nothing would be copied.
    if (!from.seek(0))
        return from.errorString();
    QByteArray piece;
    while (!from.atEnd()) {
        piece = from.read(CopyPieceSize);
        if (piece.isEmpty() && from.error() != QFileDevice::NoError)
            return from.errorString();
        // A short write counts as a failure too, not only -1.
        if (to.write(piece) != piece.size())
            return to.errorString();
    }
    return std::nullopt;
}

} // namespace

PeriodFile::PeriodFile(const QString &path)
    : m_path(path)
{}

// Removes a copy that was not renamed into place. A stream's copy is a QTemporaryFile, which
// removes itself.
PeriodFile::~PeriodFile()
{
    if (m_aside && !m_placed && !m_stream)
        m_aside->remove();
}

bool PeriodFile::open(QTextStream &err)
{
    // An output that is not wanted keeps a null m_aside, which write(), complete() and
    // putInPlace() take as nothing to do.
    if (!isWanted())
        return true;
    const auto refuse = [&](const QString &reason) {
        err << "quorvel-cli: " << QuorvelCli::tr("cannot create %1: %2").arg(shown(m_path), reason)
            << Qt::endl;
        m_aside.reset();
        return false;
    };
    const quorvel::OutputTarget target = m_path == StandardOutputName
                                             ? quorvel::OutputTarget::Stream
                                             : quorvel::outputTargetAt(m_path);
    switch (target) {
    case quorvel::OutputTarget::Stream: {
        m_stream = true;
        // Bytes sent to a stream cannot be taken back, so they wait here until the run has
        // succeeded.
        auto temporary = std::make_unique<QTemporaryFile>();
        if (!temporary->open())
            return refuse(temporary->errorString());
        m_aside = std::move(temporary);
        return true;
    }
    case quorvel::OutputTarget::Replaceable: {
        const QFileInfo info(m_path);
        // Also decides whether rights are copied and what untouchedText() says. A file that does
        // not exist has no canonical path, hence the absolute one.
        m_existed = info.exists();
        // A symbolic link keeps pointing at the file, which gets the new text.
        m_placeAt = m_existed ? info.canonicalFilePath() : info.absoluteFilePath();
        m_aside = std::make_unique<QFile>();
        for (int attempt = 0; attempt < AsideNameAttempts; ++attempt) {
            m_aside->setFileName(asidePath(m_placeAt));
            // NewOnly fails on a name already in use instead of overwriting that file; Unbuffered
            // lets a write error show in the write itself.
            if (m_aside->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
                // The file keeps the rights it had once its new text is put in place.
                if (m_existed)
                    m_aside->setPermissions(info.permissions());
                return true;
            }
            // With no file of that name the failure was not a clash, for instance missing write
            // rights, and another name would not help.
            if (!QFileInfo::exists(m_aside->fileName()))
                break;
        }
        return refuse(m_aside->errorString());
    }
    case quorvel::OutputTarget::Refused:
        break;
    }
    return refuse(QuorvelCli::tr("it is a folder or a device other than a character device, not a "
                                 "file; nothing written"));
}

void PeriodFile::write(const QByteArray &bytes)
{
    // After the first error further bytes are dropped, since the copy will not be put in place.
    if (m_aside && m_writeError.isEmpty() && m_aside->write(bytes) != bytes.size())
        m_writeError = m_aside->errorString();
}

std::optional<QString> PeriodFile::complete()
{
    if (!m_aside)
        return std::nullopt;
    // Catches errors of writes made straight to the device, as for a workbook, which write() did
    // not see.
    if (m_writeError.isEmpty() && m_aside->error() != QFileDevice::NoError)
        m_writeError = m_aside->errorString();
    // A stream's copy stays open because putInPlace() reads it back; a file's copy is closed
    // before its rename, and closing can itself fail.
    if (m_stream) {
        if (!m_aside->flush() && m_writeError.isEmpty())
            m_writeError = m_aside->errorString();
    } else {
        m_aside->close();
        if (m_writeError.isEmpty() && m_aside->error() != QFileDevice::NoError)
            m_writeError = m_aside->errorString();
    }
    if (m_writeError.isEmpty())
        return std::nullopt;
    return m_writeError;
}

std::optional<QString> PeriodFile::putInPlace()
{
    if (!m_aside)
        return std::nullopt;
    if (m_stream) {
        // Opened by its descriptor, standard output stays open when this QFile goes.
        QFile stream;
        const bool opened =
            m_path == StandardOutputName
                ? stream.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered)
                : (stream.setFileName(m_path),
                   stream.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        if (!opened)
            return stream.errorString();
        // A full device, or a reader that went away: what is left of the bytes is lost.
        if (auto error = copyInto(*m_aside, stream))
            return error;
        m_placed = true;
        return std::nullopt;
    }
    // Asked again, since something else may have been put there while the run went on.
    if (quorvel::outputTargetAt(m_placeAt) != quorvel::OutputTarget::Replaceable)
        return QuorvelCli::tr("it is no longer a file that can be replaced");
    // std::rename is used because QFile::rename refuses a target that exists.
    if (std::rename(QFile::encodeName(m_aside->fileName()).constData(),
                    QFile::encodeName(m_placeAt).constData()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    m_placed = true;
    return std::nullopt;
}

QString PeriodFile::untouchedText() const
{
    if (m_stream)
        return QuorvelCli::tr("%1 given nothing").arg(shown(m_path));
    return m_existed ? QuorvelCli::tr("%1 kept as it was").arg(shown(m_path))
                     : QuorvelCli::tr("%1 not made").arg(shown(m_path));
}

PeriodFiles::PeriodFiles(const QString &csvPath, const QString &rejectsPath,
                         const QString &dailyPath)
    : m_csv(csvPath)
    , m_rejects(rejectsPath)
    , m_daily(dailyPath)
{}

bool PeriodFiles::open(QTextStream &err)
{
    // Stops at the first refusal; copies already opened are removed by their destructors.
    return m_rejects.open(err) && m_csv.open(err) && m_daily.open(err);
}

bool PeriodFiles::anyWanted() const
{
    return m_csv.isWanted() || m_rejects.isWanted() || m_daily.isWanted();
}

PeriodFiles::Outcome PeriodFiles::commit()
{
    Outcome outcome;
    PeriodFile *const files[] = {&m_rejects, &m_csv, &m_daily};
    for (PeriodFile *file : files) {
        if (auto error = file->complete()) {
            outcome.error = QuorvelCli::tr("cannot write %1: %2").arg(shown(file->path()), *error);
            return outcome;
        }
    }
    // Streams go first, as their copying can fail halfway while the files can still be left alone.
    // With the CSV on standard output and the rejects in a file, a failed copy of the CSV returns
    // before the rejects are renamed.
    for (const bool streams : {true, false}) {
        for (PeriodFile *file : files) {
            if (!file->isWanted() || file->isStream() != streams)
                continue;
            if (auto error = file->putInPlace()) {
                outcome.error =
                    QuorvelCli::tr("cannot write %1: %2").arg(shown(file->path()), *error);
                // A stream may have been given part of its bytes; a rename changed nothing.
                if (streams)
                    outcome.touched << file->path();
                return outcome;
            }
            outcome.touched << file->path();
        }
    }
    return outcome;
}

QString PeriodFiles::untouchedText(const QStringList &touched) const
{
    QStringList untouched;
    for (const PeriodFile *file : {&m_rejects, &m_csv, &m_daily}) {
        if (file->isWanted() && !touched.contains(file->path()))
            untouched << file->untouchedText();
    }
    return untouched.join(QStringLiteral(", "));
}
