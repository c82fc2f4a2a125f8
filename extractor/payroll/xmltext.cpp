/*
 * Escapes UTF-8 text for element content or a double-quoted attribute, copying each unescaped
 * stretch in one go and appending to what the caller has already built.
 */
#include "xmltext.h"

namespace quorvel {

namespace {

void appendEscaped(QByteArray &xml, QByteArrayView text, bool inAttribute)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    qsizetype plainFrom = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        // XML 1.0 has no way to write most control characters. Carriage return could stand, but a
        // parser would read it as a newline, so it is escaped too.
        const bool control = c < 0x20 && c != '\t' && c != '\n';
        if (!control && c != '&' && c != '<' && c != '>' && !(inAttribute && c == '"'))
            continue;
        xml.append(text.sliced(plainFrom, at - plainFrom));
        plainFrom = at + 1;
        switch (c) {
        case '&':
            xml.append("&amp;");
            break;
        case '<':
            xml.append("&lt;");
            break;
        case '>':
            xml.append("&gt;");
            break;
        case '"':
            xml.append("&quot;");
            break;
        default:
            // The spreadsheet format's own escape: byte 0x0D becomes _x000D_.
            const char escape[] = {'_', 'x', '0', '0', Hex[c >> 4], Hex[c & 0xf], '_'};
            xml.append(escape, sizeof escape);
            break;
        }
    }
    xml.append(text.sliced(plainFrom));
}

} // namespace

void appendXmlText(QByteArray &xml, QByteArrayView text)
{
    appendEscaped(xml, text, false);
}

void appendXmlAttribute(QByteArray &xml, QByteArrayView text)
{
    appendEscaped(xml, text, true);
}

} // namespace quorvel
