#include "outputfile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quorvel {

namespace {

// Pieces queued ahead of the writer before write() waits.
constexpr int PiecesInFlight = 3;
// Random names tried for the temporary file before giving up.
constexpr int TemporaryNameAttempts = 16;
constexpr int TemporaryNameBase = 36;

// rename() replaces an existing target in one step. QSaveFile would do the same, but it first
// forces the whole file to disk, which takes longer than all the rest of a run.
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
    if (!openFile()) {
        const QString reason = m_file->errorString();
        m_file.reset();
        return fail(reason);
    }
    m_writer = std::thread(&OutputFile::writePieces, this);
    return true;
}

bool OutputFile::openFile()
{
    m_file = std::make_unique<QFile>();
    // A file of our own beside the target, made like any new file (not with the owner-only
    // rights of QTemporaryFile), so that the target has ordinary rights after the rename.
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
        const quint32 random = QRandomGenerator::global()->generate();
        m_file->setFileName(m_path + u'.' + QString::number(random, TemporaryNameBase));
        if (m_file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return true;
        if (!QFileInfo::exists(m_file->fileName()))
            break;
    }
    return false;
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
    return fail(m_writeError);
}

bool OutputFile::commit()
{
    if (!m_file)
        return false;
    m_pieces.finish();
    stopWriting();
    if (!m_writeError.isEmpty())
        return fail(m_writeError);
    m_file->close();
    if (m_file->error() != QFileDevice::NoError)
        return fail(m_file->errorString());
    QString reason;
    if (!replaceFile(m_file->fileName(), m_path, reason))
        return fail(reason);
    m_committed = true;
    return true;
}

// The writer thread: every piece sent, in order, to the file.
void OutputFile::writePieces()
{
    while (std::optional<QByteArray> piece = m_pieces.receive()) {
        if (m_file->write(*piece) != piece->size()) {
            m_writeError = m_file->errorString();
            m_pieces.cancel();
            return;
        }
        m_pieces.giveBack(QByteArray());
    }
}

void OutputFile::stopWriting()
{
    if (m_writer.joinable())
        m_writer.join();
}

bool OutputFile::fail(const QString &reason)
{
    m_errorString = reason;
    return false;
}

} // namespace quorvel
