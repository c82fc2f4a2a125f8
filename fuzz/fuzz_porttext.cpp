// The port box's text turned into a port: exactly one of a device, a network address or a
// reason; a whole number N from 1 up names the Nth serial port, 0 is refused, a text with "://"
// is a network address or refused (and an address written back reads the same), any other
// text is taken as a device name without its surrounding blanks.

#include "fuzzcheck.h"

#include "portname.h"

#include <QString>

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const vardeck::PortChoice choice = vardeck::choosePort(text);
    const bool network = !choice.host.isEmpty() && choice.tcpPort != 0;
    FUZZ_CHECK(int(!choice.device.isEmpty()) + int(network) + int(choice.error.has_value()) == 1);
    FUZZ_CHECK(network == (choice.isNetwork() && !choice.error));

    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        FUZZ_CHECK(choice.error.has_value());
        return 0;
    }
    if (trimmed.contains(QStringLiteral("://"))) {
        FUZZ_CHECK(choice.device.isEmpty());
        if (network) {
            FUZZ_CHECK(std::none_of(choice.host.begin(), choice.host.end(),
                                    [](QChar c) { return c.isSpace() || c.unicode() < 0x20; }));
            FUZZ_CHECK(vardeck::choosePort(choice.displayName()) == choice);
        }
        return 0;
    }
    const bool plainNumber =
        std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    bool fits = false;
    const uint number = trimmed.toUInt(&fits);
    if (plainNumber && fits && number == 0) {
        FUZZ_CHECK(choice.error.has_value());
    } else if (plainNumber && fits) {
#ifdef Q_OS_WIN
        FUZZ_CHECK(choice.device == QStringLiteral("COM%1").arg(number));
#else
        FUZZ_CHECK(choice.device == QStringLiteral("/dev/ttyS%1").arg(number - 1));
#endif
    } else {
        FUZZ_CHECK(choice.device == trimmed);
    }
    return 0;
}
