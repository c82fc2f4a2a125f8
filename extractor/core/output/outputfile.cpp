#include "output/outputfile.h"

#include "output/outputtarget.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quorvel {

namespace {

// Pieces queued ahead of the writer before write() waits (a segment's records each, about 1 MB):
// with three, the run's thread waited for the writer a third of its time in a gigabyte run.
constexpr int PiecesInFlight = 16;
// Random names tried for the temporary file before giving up.
constexpr int TemporaryNameAttempts = 16;
constexpr int TemporaryNameBase = 36;

// Why a write failed: Qt reports a full disk (ENOSPC) as a resource error.
OutputFile::Fault writeFault(const QFile &file)
{
    return file.error() == QFileDevice::ResourceError ? OutputFile::Fault::DiskFull
                                                      : OutputFile::Fault::System;
}

QString temporaryPath(const QString &target)
{
    const quint32 random = QRandomGenerator::global()->generate();
    return target + QLatin1String(OutputFile::TemporaryMark) +
           QString::number(random, TemporaryNameBase) + QLatin1String(OutputFile::TemporarySuffix);
}

std::unique_ptr<QLockFile> lockFileFor(const QString &temporary)
{
    auto lock = std::make_unique<QLockFile>(temporary + QLatin1String(OutputFile::LockSuffix));
    // Only a lock whose process has ended is stale, however long a run takes.
    lock->setStaleLockTime(0);
    return lock;
}

// rename() replaces an existing target in one step. QSaveFile would do the same, but it first
// forces the whole file to disk, which takes longer than all the rest of a run.
//
// A rename over an existing file is also what ext4 (auto_da_alloc, data=ordered) recognises as a
// replacement: it writes the new file's data before the rename reaches its journal, so after a
// power cut the name holds either the earlier records or all the new ones. That costs the run
// up to a second at a gigabyte of records, and it is kept: swapping the two files instead
// (RENAME_EXCHANGE) is as fast as a first run's rename but gives that guarantee up, and a crash
// within the next minutes could then leave an empty record file where the earlier one stood.
bool replaceFile(const QString &from, const QString &to, QString &reason)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

} // namespace

OutputFile::OutputFile(const QString &path)
    : m_path(path)
    , m_pieces(PiecesInFlight, [] { return QByteArray(); })
{}

OutputFile::~OutputFile()
{
    if (!m_committed)
        m_pieces.cancel();
    stopWriting();
    if (m_file && !m_committed)
        m_file->remove();
}

bool OutputFile::open()
{
    if (outputTargetAt(m_path) != OutputTarget::Replaceable)
        return fail(Fault::NotReplaceable);
    if (!openFile()) {
        const QString reason = m_file->errorString();
        m_file.reset();
        return fail(Fault::System, reason);
    }
    m_writer = std::thread(&OutputFile::writePieces, this);
    return true;
}

bool OutputFile::openFile()
{
    m_file = std::make_unique<QFile>();
    // A file of our own beside the target, made like any new file (not with the owner-only
    // rights of QTemporaryFile), so that the target has ordinary rights after the rename. Its
    // lock is taken first, so that no other run ever sees the temporary unheld.
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        const QString temporary = temporaryPath(m_path);
        m_lock = lockFileFor(temporary);
        if (!m_lock->tryLock(0)) {
            const bool heldElsewhere = m_lock->error() == QLockFile::LockFailedError;
            m_lock.reset();
            if (heldElsewhere)
                continue;
            // A lock that cannot be made (a folder without write rights): the file's own
            // opening then fails with the system's reason.
        }
        m_file->setFileName(temporary);
        if (m_file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return true;
        m_lock.reset();
        if (!QFileInfo::exists(temporary))
            break;
    }
    return false;
}

void OutputFile::removeStaleTemporaries(const QString &folder, const QRegularExpression &targetName)
{
    const QDir dir(folder);
    const QString mark = QLatin1String(TemporaryMark);
    const QString suffix = QLatin1String(TemporarySuffix);
    const QString lockSuffix = QLatin1String(LockSuffix);
    QStringList temporaries;
    for (QString name :
         dir.entryList({QLatin1Char('*') + mark + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
        if (name.endsWith(lockSuffix))
            name.chop(lockSuffix.size());
        const qsizetype markAt = name.lastIndexOf(mark);
        if (!name.endsWith(suffix) || !targetName.match(name.first(markAt)).hasMatch() ||
            temporaries.contains(name))
            continue;
        temporaries << name;
    }
    for (const QString &name : temporaries) {
        const QString temporary = dir.filePath(name);
        const std::unique_ptr<QLockFile> lock = lockFileFor(temporary);
        // Taken only when no living run holds it (a temporary whose lock file is gone included).
        if (lock->tryLock(0))
            QFile::remove(temporary);
    }
}

bool OutputFile::write(QByteArray piece)
{
    if (!m_file)
        return false;
    if (piece.isEmpty())
        return true;
    // The channel's empty blocks only count the pieces in flight.
    if (m_pieces.takeEmpty() && m_pieces.send(std::move(piece)))
        return true;
    stopWriting();
    return fail(m_writeFault, m_writeError);
}

bool OutputFile::commit()
{
    if (!m_file)
        return false;
    m_pieces.finish();
    stopWriting();
    if (!m_writeError.isEmpty())
        return fail(m_writeFault, m_writeError);
    m_file->close();
    if (m_file->error() != QFileDevice::NoError)
        return fail(writeFault(*m_file), m_file->errorString());
    // Asked again, since something else may have been put there while the run went on.
    if (outputTargetAt(m_path) != OutputTarget::Replaceable)
        return fail(Fault::NotReplaceable);
    QString reason;
    if (!replaceFile(m_file->fileName(), m_path, reason))
        return fail(Fault::System, reason);
    m_committed = true;
    return true;
}

// The writer thread: every piece sent, in order, to the file.
void OutputFile::writePieces()
{
    while (std::optional<QByteArray> piece = m_pieces.receive()) {
        // A write that fills the disk is cut short without an error of its own; the write of
        // the rest then fails with the system's reason.
        for (qint64 written = 0; written < piece->size();) {
            const qint64 n = m_file->write(piece->constData() + written, piece->size() - written);
            if (n <= 0) {
                m_writeFault = writeFault(*m_file);
                m_writeError = m_file->errorString();
                m_pieces.cancel();
                return;
            }
            written += n;
        }
        m_pieces.giveBack(QByteArray());
    }
}

void OutputFile::stopWriting()
{
    if (m_writer.joinable())
        m_writer.join();
}

bool OutputFile::fail(Fault fault, const QString &reason)
{
    m_fault = fault;
    m_errorString = reason;
    return false;
}

} // namespace quorvel
