// The workbook's text writer on arbitrary text: what it writes, as an element's text and as an
// attribute's value, is well-formed XML, and an XML reader gets the text back with the control
// characters XML cannot hold in their spreadsheet escapes (_x0001_). Texts reach the writer as
// the UTF-8 of the sheet's strings: the input is read as UTF-16 and given as its UTF-8, and given
// as it is when it is UTF-8 already.

#include "fuzzcheck.h"

#include "xmltext.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

#include <cstdint>
#include <cstring>

namespace {

// The text as a reader gets it back: the control characters below a blank but tab and line
// feed as escapes.
QString expectedText(QByteArrayView utf8)
{
    // A byte-order mark at the start is text here, as it is for a reader in the middle of XML.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(utf8);
    QString expected;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n')
            expected += QStringLiteral("_x") +
                        QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper() + u'_';
        else
            expected += c;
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
    QByteArray element = "<t>";
    quorvel::appendXmlText(element, utf8);
    element += "</t>";
    FUZZ_CHECK(readBack(element, false) == expectedText(utf8));

    QByteArray withAttribute = "<t a=\"";
    quorvel::appendXmlAttribute(withAttribute, utf8);
    withAttribute += "\"/>";
    // A reader takes a raw tab or line feed in an attribute for a blank; the sheet names the
    // programs write (records, daily) hold neither.
    QString expected = expectedText(utf8);
    expected.replace(u'\t', u' ').replace(u'\n', u' ');
    FUZZ_CHECK(readBack(withAttribute, true) == expected);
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
    check(text.toUtf8());
    if (isUtf8(bytes))
        check(bytes);
    return 0;
}
