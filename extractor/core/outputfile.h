#pragma once

#include "blockchannel.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <thread>

namespace quorvel {

// An output file written in big pieces by a thread of its own, so that the caller goes on while
// the system copies each piece. The pieces go to a temporary file beside the target, which
// replaces the target only on commit(); until then the target keeps what it held.
class OutputFile
{
public:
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
    QString errorString() const { return m_errorString; }
    QString path() const { return m_path; }

private:
    bool openFile();
    void writePieces();
    void stopWriting();
    bool fail(const QString &reason);

    QString m_path;
    std::unique_ptr<QFile> m_file;
    BlockChannel<QByteArray> m_pieces;
    std::thread m_writer;
    QString m_writeError; // set by the writer thread before it cancels the flow
    bool m_committed = false;
    QString m_errorString;
};

} // namespace quorvel
