/*
 * Writes a run's outputs to copies aside and puts them in place together at the end. Each output
 * is opened, takes its bytes through write() or device(), is checked by complete() and is moved by
 * putInPlace(). PeriodFiles runs these steps over its three files in one fixed order. The flags
 * set on the way (stream, existed, placed) and the name of the kept earlier file decide what
 * takeBack(), letEarlierGo() and the destructor do, so the order of calls matters.
 */
#include "periodfiles.h"

#include <output/outputfile.h>
#include <output/outputtarget.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <system_error>

namespace quorvel {

namespace {

// Random names tried for a copy aside before giving up.
constexpr int AsideNameAttempts = 16;
// Base 36 keeps the name short: a 32-bit random number takes at most seven characters.
constexpr int AsideNameBase = 36;
// A stream is given its bytes in pieces of this size.
constexpr qint64 CopyPieceSize = qint64(1) << 20;

std::filesystem::path fileSystemPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The name extends the target's own path, so the copy lies in the same folder and a rename need
// not cross file systems.
QString asidePath(const QString &target)
{
    return target + QLatin1String(OutputFile::TemporaryMark) +
           QString::number(QRandomGenerator::global()->generate(), AsideNameBase) +
           QLatin1String(OutputFile::TemporarySuffix);
}

// Returns the error's text, nullopt when all was copied. The source was just written and stands at
// its end, hence the seek; 2.5 MiB then go as pieces of 1, 1 and 0.5 MiB.
std::optional<QString> copyInto(QFile &from, QFile &to)
{
    if (!from.seek(0))
        return from.errorString();
    QByteArray piece;
    while (!from.atEnd()) {
        piece = from.read(CopyPieceSize);
        if (piece.isEmpty() && from.error() != QFileDevice::NoError)
            return from.errorString();
        // A short write counts as a failure too, since the rest of the piece would be missing.
        if (to.write(piece) != piece.size())
            return to.errorString();
    }
    return std::nullopt;
}

} // namespace

PeriodFile::PeriodFile(const QString &path)
    : m_path(path)
{}

PeriodFile::~PeriodFile()
{
    // Once renamed, the copy aside is the target itself and has to stay. A stream's copy is a
    // QTemporaryFile, which removes itself.
    if (m_aside && !m_placed && !m_stream)
        m_aside->remove();
}

std::optional<Failure> PeriodFile::open()
{
    if (!isWanted())
        return std::nullopt;
    // Dropping m_aside matters after failed attempts: it may hold the name of a file that is not
    // ours, which the destructor would otherwise remove. Without it, write() and complete() do
    // nothing.
    const auto refuse = [&](FailureKind kind, const QString &reason = {}) {
        m_aside.reset();
        return Failure{.kind = kind, .file = m_path, .reason = reason};
    };
    const OutputTarget target =
        m_path == StandardOutputPath ? OutputTarget::Stream : outputTargetAt(m_path);
    switch (target) {
    case OutputTarget::Stream: {
        m_stream = true;
        auto temporary = std::make_unique<QTemporaryFile>();
        if (!temporary->open())
            return refuse(FailureKind::PeriodOutputCannotCreate, temporary->errorString());
        m_aside = std::move(temporary);
        return std::nullopt;
    }
    case OutputTarget::Replaceable: {
        const QFileInfo info(m_path);
        m_existed = info.exists();
        // A symbolic link keeps pointing at the file, which gets the new text.
        m_placeAt = m_existed ? info.canonicalFilePath() : info.absoluteFilePath();
        m_aside = std::make_unique<QFile>();
        for (int attempt = 0; attempt < AsideNameAttempts; ++attempt) {
            m_aside->setFileName(asidePath(m_placeAt));
            // NewOnly fails on a name that is taken instead of overwriting that file. Unbuffered
            // lets a write that fails show at once in its return value.
            if (m_aside->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
                // The file keeps the rights it had once its new text is put in place.
                if (m_existed)
                    m_aside->setPermissions(info.permissions());
                return std::nullopt;
            }
            // The name is free and yet the file could not be made, so the cause lies elsewhere,
            // such as a folder without write permission, and another name would not help.
            if (!QFileInfo::exists(m_aside->fileName()))
                break;
        }
        return refuse(FailureKind::PeriodOutputCannotCreate, m_aside->errorString());
    }
    case OutputTarget::Refused:
        break;
    }
    return refuse(FailureKind::OutputNotAFile);
}

void PeriodFile::write(const QByteArray &bytes)
{
    // After the first failure later bytes are dropped, so the reason kept is that of the first
    // one.
    if (m_aside && m_writeError.isEmpty() && m_aside->write(bytes) != bytes.size())
        m_writeError = m_aside->errorString();
}

std::optional<Failure> PeriodFile::complete()
{
    if (!m_aside)
        return std::nullopt;
    // Bytes written straight to device() bypass write(), so their error is picked up from the file
    // here.
    if (m_writeError.isEmpty() && m_aside->error() != QFileDevice::NoError)
        m_writeError = m_aside->errorString();
    if (m_stream) {
        // A stream's copy stays open, because putInPlace() reads it back; a regular one is closed
        // before its rename.
        if (!m_aside->flush() && m_writeError.isEmpty())
            m_writeError = m_aside->errorString();
    } else {
        m_aside->close();
        if (m_writeError.isEmpty() && m_aside->error() != QFileDevice::NoError)
            m_writeError = m_aside->errorString();
    }
    if (m_writeError.isEmpty())
        return std::nullopt;
    return Failure{
        .kind = FailureKind::PeriodOutputCannotWrite, .file = m_path, .reason = m_writeError};
}

std::optional<Failure> PeriodFile::putInPlace()
{
    if (!m_aside)
        return std::nullopt;
    if (m_stream) {
        QFile stream;
        // Standard output is opened by its descriptor, which QFile leaves open when it is
        // destroyed.
        const bool opened =
            m_path == StandardOutputPath
                ? stream.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered)
                : (stream.setFileName(m_path),
                   stream.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        if (!opened)
            return Failure{.kind = FailureKind::PeriodOutputCannotWrite,
                           .file = m_path,
                           .reason = stream.errorString()};
        // A full device, or a reader that went away: what is left of the bytes is lost.
        if (auto error = copyInto(*m_aside, stream))
            return Failure{
                .kind = FailureKind::PeriodOutputCannotWrite, .file = m_path, .reason = *error};
        m_placed = true;
        return std::nullopt;
    }
    // Asked again, since something else may have been put there while the run went on.
    if (outputTargetAt(m_placeAt) != OutputTarget::Replaceable)
        return Failure{.kind = FailureKind::OutputNoLongerReplaced, .file = m_path};
    // The file there stays under a second name, a link to it (a copy where the file system has
    // no links), so that it can be put back should a later output fail.
    if (QFileInfo::exists(m_placeAt)) {
        const std::filesystem::path earlier = fileSystemPath(asidePath(m_placeAt));
        std::error_code error;
        // The target keeps its own name while it gets the second one, so its path is not left
        // empty before the rename.
        std::filesystem::create_hard_link(fileSystemPath(m_placeAt), earlier, error);
        if (error) {
            error.clear();
            std::filesystem::copy_file(fileSystemPath(m_placeAt), earlier, error);
        }
        if (error)
            return Failure{.kind = FailureKind::PeriodOutputCannotWrite,
                           .file = m_path,
                           .reason = QString::fromLocal8Bit(error.message())};
        // Set only when a file was there; takeBack() reads an empty name as nothing to restore and
        // removes the new file.
        m_earlier = QFile::decodeName(earlier.c_str());
    }
    // std::rename replaces an existing file, which QFile::rename refuses to do.
    if (std::rename(QFile::encodeName(m_aside->fileName()).constData(),
                    QFile::encodeName(m_placeAt).constData()) != 0) {
        // Read before letEarlierGo(), whose file calls may change errno.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        letEarlierGo();
        return Failure{
            .kind = FailureKind::PeriodOutputCannotWrite, .file = m_path, .reason = reason};
    }
    m_placed = true;
    return std::nullopt;
}

// True also where there is nothing to undo: an output not yet placed, or a stream, whose bytes
// cannot be recalled.
bool PeriodFile::takeBack()
{
    if (!m_placed || m_stream)
        return true;
    const bool back = m_earlier.isEmpty()
                          ? QFile::remove(m_placeAt)
                          : std::rename(QFile::encodeName(m_earlier).constData(),
                                        QFile::encodeName(m_placeAt).constData()) == 0;
    // On failure the name is kept, so that earlierKeptAt() can tell where the old text lies.
    if (back)
        m_earlier.clear();
    return back;
}

void PeriodFile::letEarlierGo()
{
    if (!m_earlier.isEmpty())
        QFile::remove(m_earlier);
    m_earlier.clear();
}

PeriodFiles::PeriodFiles(const QString &csvPath, const QString &rejectsPath,
                         const QString &dailyPath)
    : m_csv(csvPath)
    , m_rejects(rejectsPath)
    , m_daily(dailyPath)
{}

std::optional<Failure> PeriodFiles::open()
{
    // Stops at the first failure; copies already made are removed when their PeriodFile is
    // destroyed.
    for (PeriodFile *file : {&m_rejects, &m_csv, &m_daily}) {
        if (auto failure = file->open())
            return failure;
    }
    return std::nullopt;
}

bool PeriodFiles::anyWanted() const
{
    return m_csv.isWanted() || m_rejects.isWanted() || m_daily.isWanted();
}

// With rejects going to a pipe and the other two to regular files, the pipe gets its bytes, then
// csv is renamed, then daily. If daily fails, csv is taken back and only the pipe is reported as
// touched.
PeriodFiles::Outcome PeriodFiles::commit()
{
    Outcome outcome;
    PeriodFile *const files[] = {&m_rejects, &m_csv, &m_daily};
    for (PeriodFile *file : files) {
        if ((outcome.error = file->complete()))
            return outcome;
    }
    // Room for every name beforehand, so that nothing is allocated between the renames.
    outcome.touched.reserve(std::size(files));
    std::vector<PeriodFile *> renamed;
    renamed.reserve(std::size(files));
    for (const bool streams : {true, false}) {
        for (PeriodFile *file : files) {
            if (!file->isWanted() || file->isStream() != streams)
                continue;
            if ((outcome.error = file->putInPlace())) {
                // A stream may have been given part of its bytes; a rename changed nothing, and
                // those before it are put back.
                if (streams)
                    outcome.touched << file->path();
                // Backwards, so that if two outputs share a path, the later one first restores the
                // text of the one before it, which then restores the original.
                for (auto earlier = renamed.rbegin(); earlier != renamed.rend(); ++earlier) {
                    if (!(*earlier)->takeBack())
                        outcome.touched << (*earlier)->path();
                }
                return outcome;
            }
            if (streams)
                outcome.touched << file->path();
            else
                renamed.push_back(file);
        }
    }
    // Reached only with every output in place; once the earlier files go, nothing can be put back.
    for (PeriodFile *file : renamed) {
        file->letEarlierGo();
        outcome.touched << file->path();
    }
    return outcome;
}

std::vector<const PeriodFile *> PeriodFiles::wanted() const
{
    std::vector<const PeriodFile *> files;
    for (const PeriodFile *file : {&m_rejects, &m_csv, &m_daily}) {
        if (file->isWanted())
            files.push_back(file);
    }
    return files;
}

} // namespace quorvel
