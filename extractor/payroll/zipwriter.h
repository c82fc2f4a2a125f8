#pragma once

#include "deflatepiece.h"

#include <run/failure.h>

#include <QIODevice>
#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace quorvel {

// A file of a zip archive: its name and its text, compressed and laid out in pieces.
struct ZipEntry
{
    std::string_view name; // ASCII
    std::vector<DeflatedPiece> pieces;
};

// Writes a zip archive of `entries` front to back into `out`. Every header is written once,
// with its sizes and CRC, so that `out` may be a pipe. Every entry carries the same time stamp,
// 1 January 1980, so that one content always makes one file. Returns why it failed: a write
// that failed, or an archive that would reach 4 GiB, which needs the zip64 extension and is
// refused before its first byte is written; nullopt on success. The failure names no file.
[[nodiscard]] std::optional<Failure> writeZip(QIODevice &out, const std::vector<ZipEntry> &entries);

} // namespace quorvel
