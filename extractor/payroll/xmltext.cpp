#include "xmltext.h"

#include <array>

namespace quorvel {

namespace {

constexpr char Hex[] = "0123456789ABCDEF";
constexpr char EscapedUnderscore[] = "_x005F_";
constexpr char Replacement[] = "\xEF\xBF\xBD"; // U+FFFD in UTF-8
constexpr qsizetype EscapeLength = 7;          // _xHHHH_
constexpr unsigned char FirstBlank = 0x20;
constexpr unsigned char FirstMultiByte = 0x80;

// Which bytes need a second look: the start of a character beyond ASCII, a control character XML
// cannot hold, markup, and the underscore that may begin an escape. Most of a sheet's text is
// digits and names, so the common byte costs one look-up.
constexpr auto NeedsALook = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[size_t(c)] = c >= FirstMultiByte || (c < FirstBlank && c != '\t' && c != '\n') ||
                           c == '&' || c == '<' || c == '>' || c == '"' || c == '_';
    return table;
}();

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Whether `text` holds a spreadsheet escape, _xHHHH_, at `at`.
bool escapeAt(QByteArrayView text, qsizetype at)
{
    if (at + EscapeLength > text.size() || text[at + 1] != 'x' || text[at + 6] != '_')
        return false;
    return isHexDigit(text[at + 2]) && isHexDigit(text[at + 3]) && isHexDigit(text[at + 4]) &&
           isHexDigit(text[at + 5]);
}

// How many bytes the character at `at` takes when it is well-formed UTF-8 that XML can hold,
// 0 when it is not: an overlong form, a surrogate, U+FFFE or U+FFFF, beyond U+10FFFF, or cut
// short.
qsizetype xmlCharacterLength(QByteArrayView text, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(text[at + i]); };
    const auto continuation = [&](qsizetype i) {
        return at + i < text.size() && (byte(i) & 0xC0) == 0x80;
    };
    const unsigned char lead = byte(0);
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        const unsigned code = (lead & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
        const bool overlong = code < 0x800;
        const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
        return overlong || surrogate || code == 0xFFFE || code == 0xFFFF ? 0 : 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        const unsigned code = (lead & 0x07u) << 18 | (byte(1) & 0x3Fu) << 12;
        return code < 0x10000 || code > 0x10FFFF ? 0 : 4;
    }
    return 0;
}

qsizetype appendEscaped(QByteArray &xml, QByteArrayView text, bool inAttribute)
{
    qsizetype replaced = 0;
    qsizetype plainFrom = 0;
    const auto flush = [&](qsizetype at) { xml.append(text.sliced(plainFrom, at - plainFrom)); };
    for (qsizetype at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (!NeedsALook[c]) {
            ++at;
            continue;
        }
        if (c >= FirstMultiByte) {
            if (const qsizetype length = xmlCharacterLength(text, at)) {
                at += length;
                continue;
            }
            flush(at);
            xml.append(Replacement);
            ++replaced;
            // The bytes up to the next that could begin a character stand for one character.
            do
                ++at;
            while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
            plainFrom = at;
            continue;
        }
        const bool control = c < FirstBlank && c != '\t' && c != '\n';
        const bool special = c == '&' || c == '<' || c == '>' || (inAttribute && c == '"');
        if (!control && !special && !(c == '_' && escapeAt(text, at))) {
            ++at;
            continue;
        }
        flush(at);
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
        case '_':
            xml.append(EscapedUnderscore);
            break;
        default:
            const char escape[] = {'_', 'x', '0', '0', Hex[c >> 4], Hex[c & 0xf], '_'};
            xml.append(escape, sizeof escape);
            break;
        }
        ++at;
    }
    flush(text.size());
    return replaced;
}

} // namespace

qsizetype appendXmlText(QByteArray &xml, QByteArrayView text)
{
    return appendEscaped(xml, text, false);
}

qsizetype appendXmlAttribute(QByteArray &xml, QByteArrayView text)
{
    return appendEscaped(xml, text, true);
}

} // namespace quorvel
