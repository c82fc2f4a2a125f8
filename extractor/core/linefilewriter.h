#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

namespace quorvel {

// Writes a text file line by line, each line ended with CR LF, through one big buffer. The lines
// go to a temporary file beside the target, which replaces the target only on commit(); a writer
// destroyed without a successful commit leaves the target as it was.
class LineFileWriter
{
public:
    static constexpr qsizetype DefaultBufferSize = qsizetype(1) << 20;

    explicit LineFileWriter(const QString &path, qsizetype bufferSize = DefaultBufferSize);

    [[nodiscard]] bool open();
    [[nodiscard]] bool writeLine(QByteArrayView line);
    [[nodiscard]] bool commit();
    QString errorString() const { return m_file.errorString(); }
    QString path() const { return m_file.fileName(); }

private:
    bool flush();

    QSaveFile m_file;
    QByteArray m_buffer;
    qsizetype m_used = 0;
};

} // namespace quorvel
