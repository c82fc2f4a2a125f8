#pragma once

#include "output/blockchannel.h"

#include <QByteArray>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QString>

#include <memory>
#include <thread>

namespace quorvel {

// An output file written in big pieces by a thread of its own, so that the caller goes on while
// the system copies each piece. The pieces go to a temporary file beside the target, which
// replaces the target only on commit(); until then the target keeps what it held. A target that
// is not a regular file (a folder, a device, a pipe) is never replaced: open() and commit() fail.
//
// The temporary is named <target>.quorvel-<random>.tmp and is held by a lock file beside it
// (<temporary>.lock) for as long as it lives, so that a temporary left by a run that was killed
// can be told from one that another run is still writing.
class OutputFile
{
public:
    static constexpr char TemporaryMark[] = ".quorvel-";
    static constexpr char TemporarySuffix[] = ".tmp";
    static constexpr char LockSuffix[] = ".lock";

    // Why open(), write() or commit() failed: the system refused (errorString() its reason),
    // the disk is full (errorString() the system's words), or a folder, a device or a pipe has
    // the target's name (errorString() empty).
    enum class Fault { System, DiskFull, NotReplaceable };

    explicit OutputFile(const QString &path);
    // Without a successful commit, whatever was written is removed.
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    [[nodiscard]] bool open();
    // Queues the next piece; false once a write has failed.
    [[nodiscard]] bool write(QByteArray piece);
    // Waits for every piece to be written and puts the file in place.
    [[nodiscard]] bool commit();
    Fault fault() const { return m_fault; }
    QString errorString() const { return m_errorString; }
    QString path() const { return m_path; }

    // Removes the temporaries in `folder` whose target's name matches `targetName` (the whole
    // name) and that no living run holds, with their lock files.
    static void removeStaleTemporaries(const QString &folder, const QRegularExpression &targetName);

private:
    bool openFile();
    void writePieces();
    void stopWriting();
    bool fail(Fault fault, const QString &reason = {});

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QFile> m_file;
    BlockChannel<QByteArray> m_pieces;
    std::thread m_writer;
    // Set by the writer thread before it cancels the flow.
    Fault m_writeFault = Fault::System;
    QString m_writeError;
    bool m_committed = false;
    Fault m_fault = Fault::System;
    QString m_errorString;
};

} // namespace quorvel
