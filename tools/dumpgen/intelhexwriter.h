#pragma once

#include <QByteArray>
#include <QIODevice>

namespace dumpgen {

// Writes Intel HEX lines (CR LF) with valid checksums: data records at a running load address,
// an extended linear address record whenever the address enters a new 64 KB segment, and the
// end-of-file record. Output is buffered; finish() flushes it.
class IntelHexWriter
{
public:
    static constexpr int kMaxLineBytes = 16;

    explicit IntelHexWriter(QIODevice &out);

    void writeData(QByteArrayView bytes); // any length; cut into lines of kMaxLineBytes
    [[nodiscard]] bool finish();          // writes the end-of-file record and flushes

    qint64 bytesWritten() const { return written_ + buffer_.size(); }
    qint64 dataLines() const { return dataLines_; }
    qint64 lines() const { return lines_; } // every record, address and end-of-file included

private:
    void writeRecord(quint8 type, quint16 address, QByteArrayView data);
    bool flush();

    QIODevice &out_;
    QByteArray buffer_;
    qint64 written_ = 0;
    qint64 address_ = 0;
    qint64 dataLines_ = 0;
    qint64 lines_ = 0;
    bool failed_ = false;
};

} // namespace dumpgen
