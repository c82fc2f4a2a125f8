#include "zipwriter.h"

#include <QtEndian>

#include <algorithm>
#include <limits>

namespace quorvel {

namespace {

constexpr quint32 LocalHeaderSignature = 0x04034b50;
constexpr quint32 CentralHeaderSignature = 0x02014b50;
constexpr quint32 EndOfDirectorySignature = 0x06054b50;
constexpr quint16 VersionNeeded = 20; // deflate
constexpr quint16 Deflated = 8;
// 1 January 1980, 00:00, the earliest a zip archive can hold.
constexpr quint16 DosTime = 0;
constexpr quint16 DosDate = (1 << 5) | 1;
// Sizes, offsets and the number of entries beyond these need the zip64 extension.
constexpr quint64 Largest32 = std::numeric_limits<quint32>::max();
constexpr size_t MostEntries = std::numeric_limits<quint16>::max();
// The fixed parts of an entry's local header and of its central directory header, before its name.
constexpr quint64 LocalHeaderSize = 30;
constexpr quint64 CentralHeaderSize = 46;

void put16(QByteArray &bytes, quint16 value)
{
    char little[2];
    qToLittleEndian(value, little);
    bytes.append(little, 2);
}

// Keeps only the low 32 bits; writeZip refuses sizes and offsets that would not fit before they
// get here.
void put32(QByteArray &bytes, quint64 value)
{
    char little[4];
    qToLittleEndian(quint32(value), little);
    bytes.append(little, 4);
}

struct Placed
{
    quint32 crc = 0;
    quint64 compressedSize = 0;
    quint64 textSize = 0;
    quint64 offset = 0;
};

// What the local and the central header of an entry share, from the version needed to the
// length of the extra field.
void putCommon(QByteArray &bytes, const Placed &placed, std::string_view name)
{
    put16(bytes, VersionNeeded);
    put16(bytes, 0); // flags: no encryption, sizes in the header
    put16(bytes, Deflated);
    put16(bytes, DosTime);
    put16(bytes, DosDate);
    put32(bytes, placed.crc);
    put32(bytes, placed.compressedSize);
    put32(bytes, placed.textSize);
    put16(bytes, quint16(name.size()));
    put16(bytes, 0); // extra field
}

// Every size of an archive is known before its first byte is written, so one too large for the
// 32-bit fields is refused whole: each entry's CRC, sizes and offset, or nullopt for that.
std::optional<std::vector<Placed>> placedEntries(const std::vector<ZipEntry> &entries)
{
    if (entries.size() >= MostEntries)
        return std::nullopt;
    std::vector<Placed> placed;
    quint64 offset = 0;
    quint64 directorySize = 0;
    for (const ZipEntry &entry : entries) {
        Placed &at = placed.emplace_back();
        at.offset = offset;
        for (const DeflatedPiece &piece : entry.pieces) {
            at.crc = joinedCrc(at.crc, piece.crc, piece.textSize);
            at.compressedSize += quint64(piece.bytes.size());
            at.textSize += quint64(piece.textSize);
        }
        if (std::max({at.textSize, at.compressedSize, at.offset}) >= Largest32)
            return std::nullopt;
        offset += LocalHeaderSize + entry.name.size() + at.compressedSize;
        directorySize += CentralHeaderSize + entry.name.size();
    }
    if (offset + directorySize >= Largest32)
        return std::nullopt;
    return placed;
}

} // namespace

std::optional<Failure> writeZip(QIODevice &out, const std::vector<ZipEntry> &entries)
{
    const std::optional<std::vector<Placed>> placed = placedEntries(entries);
    if (!placed)
        return Failure{.kind = FailureKind::WorkbookTooLarge};
    quint64 written = 0;
    const auto failed = [&] {
        return Failure{.kind = FailureKind::PeriodOutputCannotWrite, .reason = out.errorString()};
    };
    const auto write = [&](const QByteArray &bytes) {
        written += quint64(bytes.size());
        return out.write(bytes) == bytes.size();
    };

    for (size_t index = 0; index < entries.size(); ++index) {
        const ZipEntry &entry = entries[index];
        Q_ASSERT(written == (*placed)[index].offset);
        QByteArray header;
        put32(header, LocalHeaderSignature);
        putCommon(header, (*placed)[index], entry.name);
        header.append(entry.name.data(), qsizetype(entry.name.size()));
        Q_ASSERT(quint64(header.size()) == LocalHeaderSize + entry.name.size());
        if (!write(header))
            return failed();
        for (const DeflatedPiece &piece : entry.pieces)
            if (!write(piece.bytes))
                return failed();
    }

    const quint64 directoryOffset = written;
    QByteArray directory;
    for (size_t index = 0; index < entries.size(); ++index) {
        put32(directory, CentralHeaderSignature);
        put16(directory, VersionNeeded); // made by: MS-DOS attributes, version 2.0
        putCommon(directory, (*placed)[index], entries[index].name);
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, (*placed)[index].offset);
        directory.append(entries[index].name.data(), qsizetype(entries[index].name.size()));
    }
    const auto directorySize = quint64(directory.size());
    put32(directory, EndOfDirectorySignature);
    put16(directory, 0); // this disk
    put16(directory, 0); // the directory's disk
    put16(directory, quint16(entries.size()));
    put16(directory, quint16(entries.size()));
    put32(directory, directorySize);
    put32(directory, directoryOffset);
    put16(directory, 0); // comment
    if (!write(directory))
        return failed();
    return std::nullopt;
}

} // namespace quorvel
