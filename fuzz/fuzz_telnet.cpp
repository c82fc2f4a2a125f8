// The telnet session on anything a server may send, cut into reads at the places the first byte
// chooses: the data handed on is never longer than what came in, the answers stay in proportion
// to it and carry no line data, and the result does not depend on where the reads were cut. Data
// escaped on the way out comes back unchanged, with nothing to answer.

#include "fuzzcheck.h"

#include "telnet.h"

#include <QByteArray>

#include <cstdint>

namespace {

struct Outcome
{
    QByteArray data;
    QByteArray answer;
    bool confirmed = false;
    bool refused = false;
};

Outcome feedInReads(QByteArrayView input, int readSize)
{
    vardeck::telnet::Session session;
    (void)session.opening();
    Outcome outcome;
    for (qsizetype at = 0; at < input.size(); at += readSize) {
        const auto fed =
            session.feed(input.sliced(at, std::min<qsizetype>(readSize, input.size() - at)));
        outcome.data += fed.data;
        outcome.answer += fed.answer;
    }
    outcome.confirmed = session.lineSettingsConfirmed();
    outcome.refused = session.lineSettingsRefused();
    return outcome;
}

// The settings request is the longest answer to one three-byte command.
constexpr qsizetype LongestAnswerPerByte = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int readSize = 1 + data[0] % 16;
    const QByteArrayView input(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));

    const Outcome whole = feedInReads(input, int(input.size()) + 1);
    const Outcome cut = feedInReads(input, readSize);
    FUZZ_CHECK(whole.data.size() <= input.size());
    FUZZ_CHECK(whole.answer.size() <= LongestAnswerPerByte * input.size());
    FUZZ_CHECK(cut.data == whole.data && cut.answer == whole.answer);
    FUZZ_CHECK(cut.confirmed == whole.confirmed && cut.refused == whole.refused);

    // The answers, read as the server reads them, hold commands only, never line data.
    vardeck::telnet::Session server;
    FUZZ_CHECK(server.feed(whole.answer).data.isEmpty());

    vardeck::telnet::Session session;
    const auto echoed = session.feed(vardeck::telnet::escapeData(input));
    FUZZ_CHECK(echoed.data == input.toByteArray());
    FUZZ_CHECK(echoed.answer.isEmpty());
    return 0;
}
