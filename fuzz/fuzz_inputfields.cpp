// The window's text boxes read as bytes: the serial number text (two characters per byte at
// fixed places) and the one-byte boxes (machine number, delays), each against the rule read
// plainly, and the serial number's round trip from bytes to text and back.

#include "fuzzcheck.h"

#include "inputfields.h"

#include <QString>

#include <algorithm>
#include <cstdint>

namespace {

bool isAsciiHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

std::array<quint8, 3> expectedSerialBytes(const QString &text)
{
    std::array<quint8, 3> bytes{};
    for (int k = 0; k < 3; ++k) {
        const QString pair = text.mid(2 * k, 2).remove(u' ');
        qsizetype digits = 0;
        while (digits < pair.size() && isAsciiHexDigit(pair[digits]))
            ++digits;
        bytes[k] = quint8(digits == 0 ? 0 : pair.left(digits).toUInt(nullptr, 16));
    }
    return bytes;
}

std::optional<quint8> expectedByte(const QString &text)
{
    QString digits = text.trimmed();
    if (digits.isEmpty() ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    while (digits.size() > 1 && digits.front() == u'0')
        digits.remove(0, 1);
    const int value = digits.size() <= 3 ? digits.toInt() : 256;
    return value <= 255 ? std::optional<quint8>(quint8(value)) : std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    FUZZ_CHECK(vardeck::serialNumberBytes(text) == expectedSerialBytes(text));
    FUZZ_CHECK(vardeck::parseByteText(text) == expectedByte(text));

    if (size >= 3) {
        const std::array<quint8, 3> bytes{data[0], data[1], data[2]};
        const QString written = vardeck::serialNumberText(bytes);
        FUZZ_CHECK(written.size() == 6);
        FUZZ_CHECK(written == written.toUpper());
        FUZZ_CHECK(vardeck::serialNumberBytes(written) == bytes);
    }
    return 0;
}
