// The logo file reader on arbitrary file contents, against the file rules read plainly: lines
// end at LF, CR LF or a lone CR, the last one needs no end mark, lines 1 to 32 give a piece each
// and nothing after the 32nd is read, a line beyond 64 KB is refused; in a pair, blanks and tabs
// (and line feeds, for a line given directly) are dropped and the leading hexadecimal digits are
// its value.

#include "fuzzcheck.h"

#include "logofile.h"

#include <QBuffer>
#include <QByteArrayList>

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace {

using vardeck::LogoPiece;

constexpr qsizetype MaxLineBytes = 64 * 1024;

QByteArrayList linesOf(const QByteArray &text)
{
    QByteArrayList lines;
    QByteArray line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            lines << line;
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

LogoPiece expectedPiece(const QByteArray &line)
{
    LogoPiece piece{};
    for (int k = 0; k < vardeck::LogoPieceSize; ++k) {
        QByteArray pair = line.mid(2 * k, 2);
        pair.replace(' ', "").replace('\t', "").replace('\n', "");
        qsizetype digits = 0;
        while (digits < pair.size() && std::isxdigit(uchar(pair[digits])))
            ++digits;
        piece[k] = digits == 0 ? 0 : quint8(pair.left(digits).toUInt(nullptr, 16));
    }
    return piece;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));

    // One line handed over directly: every character counts, line feeds included.
    FUZZ_CHECK(vardeck::parseLogoLine(text) == expectedPiece(text));

    QBuffer file;
    file.setData(text);
    vardeck::LogoFileReader reader;
    FUZZ_CHECK(reader.open(&file, QStringLiteral("bmp.txt")));
    const QByteArrayList lines = linesOf(text);
    for (int n = 0; n < vardeck::LogoPieceCount; ++n) {
        const std::optional<LogoPiece> piece = reader.nextPiece();
        if (n >= lines.size()) {
            FUZZ_CHECK(!piece);
            FUZZ_CHECK(reader.failure() &&
                       reader.failure()->kind == vardeck::FailureKind::LogoTooShort);
            FUZZ_CHECK(reader.linesRead() == n);
            break;
        }
        // A line beyond 64 KB is refused; one below is read, whatever it holds.
        if (lines[n].size() > MaxLineBytes) {
            FUZZ_CHECK(!piece);
            FUZZ_CHECK(reader.failure() &&
                       reader.failure()->kind == vardeck::FailureKind::LogoLineTooLong);
            return 0;
        }
        if (lines[n].size() == MaxLineBytes && !piece)
            return 0; // the end mark may count towards the limit
        FUZZ_CHECK(piece);
        FUZZ_CHECK(*piece == expectedPiece(lines[n]));
        FUZZ_CHECK(reader.linesRead() == n + 1);
    }
    if (lines.size() >= vardeck::LogoPieceCount) {
        FUZZ_CHECK(!reader.nextPiece());
        FUZZ_CHECK(reader.linesRead() == vardeck::LogoPieceCount);
    }
    reader.close();
    FUZZ_CHECK(!file.isOpen());
    return 0;
}
