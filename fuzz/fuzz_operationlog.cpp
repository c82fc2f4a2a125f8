// The operation log's reader on arbitrary files, cut into lines as `vardeck-cli log` cuts them:
// each line is a record or is refused with a reason, and a record read is written back as one
// line that reads back as the same record. The frames a record tells of are read as the log
// command reads them.

#include "fuzzcheck.h"

#include "commands.h"
#include "operationlog.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray log(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QByteArray &rawLine : log.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty())
            continue;
        QString error;
        const std::optional<vardeck::OperationRecord> record =
            vardeck::parseOperationLine(line, &error);
        if (!record) {
            FUZZ_CHECK(!error.isEmpty());
            continue;
        }
        FUZZ_CHECK(record->time.isValid());
        FUZZ_CHECK(record->machine >= 0 && record->machine <= 255);

        // Written again it is one line, and it stays as it is written once more.
        const QByteArray written = vardeck::operationLine(*record);
        FUZZ_CHECK(written.endsWith('\n') && written.count('\n') == 1);
        const std::optional<vardeck::OperationRecord> back =
            vardeck::parseOperationLine(written.trimmed(), &error);
        FUZZ_CHECK(back);
        FUZZ_CHECK(vardeck::operationLine(*back) == written);

        const QByteArray frame = QByteArray::fromHex(record->sent.toLatin1());
        (void)vardeck::settingsOfFrame(frame);
        (void)vardeck::serialNumberOfWriteFrame(frame);
    }
    return 0;
}
