// The workbook's text writer on arbitrary text: what it writes, as an element's text and as an
// attribute's value, is well-formed XML, and an XML reader gets the text back with the control
// characters XML cannot hold in their spreadsheet escapes (_x0001_), a literal escape's
// underscore escaped and the characters XML cannot hold at all replaced. Texts reach the writer as
// the UTF-8 of the sheet's strings: the input is read as UTF-16 and given as its UTF-8, and given
// as it is when it is UTF-8 already.

#include "fuzzcheck.h"

#include "xmltext.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

#include <cstdint>
#include <cstring>

namespace {

struct Expected
{
    QString text;
    qsizetype replaced = 0;
};

bool isHexDigit(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The text as a reader gets it back, worked out one character at a time: the control characters
// below a blank but tab and line feed as escapes, the underscore of a literal escape (_x0041_)
// escaped itself, and U+FFFE and U+FFFF, which XML cannot hold, replaced by U+FFFD.
Expected expectedOf(QByteArrayView utf8)
{
    // A byte-order mark at the start is text here, as it is for a reader in the middle of XML.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    const QList<uint> characters = QString(decoder.decode(utf8)).toUcs4();
    Expected expected;
    const auto escapeAt = [&](qsizetype at) {
        if (at + 6 >= characters.size() || characters[at + 1] != 'x' || characters[at + 6] != '_')
            return false;
        for (qsizetype digit = at + 2; digit < at + 6; ++digit) {
            if (!isHexDigit(characters[digit]))
                return false;
        }
        return true;
    };
    for (qsizetype at = 0; at < characters.size(); ++at) {
        const uint c = characters[at];
        if (c < 0x20 && c != '\t' && c != '\n') {
            expected.text += QStringLiteral("_x") +
                             QString::number(c, 16).rightJustified(4, u'0').toUpper() + u'_';
        } else if (c == '_' && escapeAt(at)) {
            expected.text += QStringLiteral("_x005F_");
        } else if (c == 0xFFFE || c == 0xFFFF) {
            expected.text += QChar::ReplacementCharacter;
            ++expected.replaced;
        } else {
            // One character as it is: QString::fromUcs4 would take a U+FEFF for a byte-order
            // mark and drop it, where a reader keeps it as text.
            expected.text += QChar::fromUcs4(c);
        }
    }
    return expected;
}

// The one element of `xml` read through; its text, or its attribute's value. Any error of the
// reader fails the check.
QString readBack(const QByteArray &xml, bool attribute)
{
    QXmlStreamReader reader(xml);
    QString text;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && attribute)
            text = reader.attributes().value(QStringLiteral("a")).toString();
        else if (reader.isCharacters())
            text += reader.text();
    }
    if (reader.hasError())
        std::fprintf(stderr, "%s\n", qPrintable(reader.errorString()));
    FUZZ_CHECK(!reader.hasError());
    return text;
}

void check(QByteArrayView utf8)
{
    const Expected expected = expectedOf(utf8);
    QByteArray element = "<t>";
    FUZZ_CHECK(quorvel::appendXmlText(element, utf8) == expected.replaced);
    element += "</t>";
    FUZZ_CHECK(readBack(element, false) == expected.text);

    QByteArray withAttribute = "<t a=\"";
    FUZZ_CHECK(quorvel::appendXmlAttribute(withAttribute, utf8) == expected.replaced);
    withAttribute += "\"/>";
    // A reader takes a raw tab or line feed in an attribute for a blank; the sheet names the
    // programs write (records, daily) hold neither.
    QString attributeText = expected.text;
    attributeText.replace(u'\t', u' ').replace(u'\n', u' ');
    FUZZ_CHECK(readBack(withAttribute, true) == attributeText);
}

bool isUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString text(qsizetype(size / sizeof(char16_t)), Qt::Uninitialized);
    std::memcpy(text.data(), data, size_t(text.size()) * sizeof(char16_t));
    // Well-formed UTF-8 only: the writer's own replacement of broken bytes is checked by the
    // tests, and a decoder may count a broken sequence's characters otherwise.
    if (const QByteArray utf8 = text.toUtf8(); isUtf8(utf8))
        check(utf8);
    if (isUtf8(bytes))
        check(bytes);
    return 0;
}
