/*
 * Turns a byte stream into Intel HEX text, collected in a buffer that goes to the device once it
 * reaches kFlushSize. writeData() cuts the bytes into lines and moves the running address on, and
 * writeRecord() spells out one line with its checksum. finish() must come last, since it adds the
 * end-of-file record and pushes out the rest of the buffer.
 */
#include "intelhexwriter.h"

namespace dumpgen {

namespace {

constexpr quint8 kDataRecord = 0x00;
constexpr quint8 kEndOfFileRecord = 0x01;
constexpr quint8 kExtendedLinearAddressRecord = 0x04;
constexpr qint64 kSegmentSize = 0x10000;
constexpr qsizetype kFlushSize = 1 << 20;
constexpr char kHexDigits[] = "0123456789ABCDEF";

void appendHexByte(QByteArray &text, quint8 byte)
{
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 0x0F];
}

} // namespace

IntelHexWriter::IntelHexWriter(QIODevice &out)
    : out_(out)
{
    buffer_.reserve(kFlushSize + 64);
}

void IntelHexWriter::writeData(QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        // Segment 0 needs no address record, because readers start with upper address 0. At
        // address 0x10000 the segment is 1, sent high byte first as 00 01.
        if (address_ > 0 && address_ % kSegmentSize == 0) {
            const quint16 segment = quint16(address_ / kSegmentSize);
            const char upper[] = {char(segment >> 8), char(segment & 0xFF)};
            writeRecord(kExtendedLinearAddressRecord, 0, QByteArrayView(upper, 2));
        }
        // A line never crosses a segment, so its 16-bit load address stays whole.
        const qsizetype toSegmentEnd = kSegmentSize - address_ % kSegmentSize;
        const qsizetype n = std::min({bytes.size(), qsizetype(kMaxLineBytes), toSegmentEnd});
        writeRecord(kDataRecord, quint16(address_ % kSegmentSize), bytes.first(n));
        ++dataLines_;
        address_ += n;
        bytes = bytes.sliced(n);
    }
}

bool IntelHexWriter::finish()
{
    writeRecord(kEndOfFileRecord, 0, {});
    return flush() && !failed_;
}

void IntelHexWriter::writeRecord(quint8 type, quint16 address, QByteArrayView data)
{
    const quint8 count = quint8(data.size());
    quint8 sum = count + quint8(address >> 8) + quint8(address & 0xFF) + type;
    buffer_ += ':';
    appendHexByte(buffer_, count);
    appendHexByte(buffer_, quint8(address >> 8));
    appendHexByte(buffer_, quint8(address & 0xFF));
    appendHexByte(buffer_, type);
    for (const char byte : data) {
        appendHexByte(buffer_, quint8(byte));
        sum += quint8(byte);
    }
    // The negated sum makes the bytes of a line add up to 0 modulo 256: the end-of-file record
    // sums to 1, so its checksum is FF.
    appendHexByte(buffer_, quint8(-sum));
    buffer_ += "\r\n";
    ++lines_;
    if (buffer_.size() >= kFlushSize)
        flush();
}

bool IntelHexWriter::flush()
{
    if (!buffer_.isEmpty() && out_.write(buffer_) != buffer_.size())
        failed_ = true;
    // Counted even after a failed write, so a caller looping on bytesWritten() still comes to an
    // end.
    written_ += buffer_.size();
    buffer_.clear();
    return !failed_;
}

} // namespace dumpgen
