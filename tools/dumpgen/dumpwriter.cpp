/*
 * Moves 16-byte pieces from the memory image to the Intel HEX writer until the line or size goal
 * is met, then adds the closing piece and the end-of-file record.
 */
#include "dumpwriter.h"

#include "intelhexwriter.h"

namespace dumpgen {

DumpSummary writeDump(QIODevice &out, const DumpOptions &options)
{
    TerminalMemory memory(options.content, options.seed, options.badShare);
    IntelHexWriter writer(out);
    const auto enough = [&] {
        return options.dataLines > 0 ? writer.dataLines() >= options.dataLines
                                     : writer.bytesWritten() >= options.targetBytes;
    };
    while (!enough())
        writer.writeData(memory.take(IntelHexWriter::kMaxLineBytes));
    // With dataLines = 10, K340 and K560 give an eleventh line here; Raw leaves nothing over.
    writer.writeData(memory.closing());

    DumpSummary summary;
    if (!writer.finish())
        summary.error = out.errorString();
    summary.bytes = writer.bytesWritten();
    summary.lines = writer.lines();
    summary.dataLines = writer.dataLines();
    summary.goodRecords = memory.goodRecords();
    summary.badRecords = memory.badRecords();
    return summary;
}

} // namespace dumpgen
