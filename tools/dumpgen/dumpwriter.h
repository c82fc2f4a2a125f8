#pragma once

#include "terminalmemory.h"

#include <QIODevice>
#include <QString>

namespace dumpgen {

struct DumpOptions
{
    Content content = Content::K340;
    qint64 targetBytes = 0; // the dump ends with the first data line that reaches this size
    qint64 dataLines = 0;   // or, when not 0, after this many full data lines
    quint64 seed = 1;
    double badShare = 0.0; // share of records spoiled, 0 to 1
};

struct DumpSummary
{
    qint64 bytes = 0;
    qint64 lines = 0; // every line, address and end-of-file records included
    qint64 dataLines = 0;
    qint64 goodRecords = 0;
    qint64 badRecords = 0;
    QString error; // empty when the dump was written whole
};

// Writes a terminal memory dump in Intel HEX: 16-byte data lines cutting through the records,
// a shorter last line that ends the memory on a closing delimiter, and an end-of-file record.
[[nodiscard]] DumpSummary writeDump(QIODevice &out, const DumpOptions &options);

} // namespace dumpgen
