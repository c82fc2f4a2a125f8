/*
 * Checks how text is written into XML, between tags and inside an attribute, byte for byte and by
 * the number of characters replaced. Each case appends to a buffer that already holds an opening
 * tag, closes it, compares the whole and then has QXmlStreamReader parse it. Characters fall into
 * three groups: kept or written as an entity, written as an _xHHHH_ escape, or replaced by U+FFFD;
 * only the last group adds to the count.
 */
#include "xmltext.h"

#include <QTest>
#include <QXmlStreamReader>

using namespace quorvel;

class TestXmlText : public QObject
{
    Q_OBJECT

private slots:
    void characters_data();
    void characters();
    void attribute();
};

void TestXmlText::characters_data()
{
    QTest::addColumn<QByteArray>("text");     // UTF-8, or bytes that are none
    QTest::addColumn<QByteArray>("expected"); // as written between tags
    QTest::addColumn<int>("replaced");

    const QByteArray fffd = "\xEF\xBF\xBD";
    QTest::newRow("plain") << QByteArray("张三 Li") << QByteArray("张三 Li") << 0;
    // Quotes stay as they are between tags; the attribute test expects them escaped.
    QTest::newRow("markup") << QByteArray("R&D <x>\"'") << QByteArray("R&amp;D &lt;x&gt;\"'") << 0;
    QTest::newRow("tab and line feed") << QByteArray("a\tb\nc") << QByteArray("a\tb\nc") << 0;
    // The length is given because the NUL would otherwise end the literal after the a.
    QTest::newRow("NUL") << QByteArray("a\0b", 3) << QByteArray("a_x0000_b") << 0;
    QTest::newRow("U+0001 and U+001F")
        << QByteArray("\x01\x1F") << QByteArray("_x0001__x001F_") << 0;
    // A reader would turn a bare CR into a line feed.
    QTest::newRow("carriage return") << QByteArray("a\rb") << QByteArray("a_x000D_b") << 0;
    QTest::newRow("DEL and C1 controls, which XML holds")
        << QByteArray("\x7F\xC2\x80\xC2\x9F") << QByteArray("\x7F\xC2\x80\xC2\x9F") << 0;
    // Only the first underscore is escaped, as _x005F_. A reader that undoes escapes then arrives
    // at _x0041_ again and not at the letter A.
    QTest::newRow("a literal escape") << QByteArray("_x0041_") << QByteArray("_x005F_x0041_") << 0;
    QTest::newRow("a literal escape in small letters")
        << QByteArray("a_x00e9_") << QByteArray("a_x005F_x00e9_") << 0;
    // Three digits, a letter that is not hexadecimal, no closing underscore, and no opening one.
    QTest::newRow("underscores that are no escape")
        << QByteArray("_x004_ _x00G1_ _x0041 x_") << QByteArray("_x004_ _x00G1_ _x0041 x_") << 0;
    QTest::newRow("U+D7FF and U+E000 on either side of the surrogates")
        << QByteArray("\xED\x9F\xBF\xEE\x80\x80") << QByteArray("\xED\x9F\xBF\xEE\x80\x80") << 0;
    // The three bytes of the surrogate are replaced as one, not each by itself.
    QTest::newRow("a high surrogate") << QByteArray("a\xED\xA0\x80z") << "a" + fffd + "z" << 1;
    QTest::newRow("a low surrogate") << QByteArray("\xED\xBF\xBF") << fffd << 1;
    // Already in the text, so nothing is replaced and the count stays 0 although the output
    // matches the cases around it.
    QTest::newRow("U+FFFD itself") << fffd << fffd << 0;
    QTest::newRow("U+FFFE") << QByteArray("\xEF\xBF\xBE") << fffd << 1;
    QTest::newRow("U+FFFF between names")
        << QByteArray("张\xEF\xBF\xBF三\xEF\xBF\xBE") << "张" + fffd + "三" + fffd << 2;
    QTest::newRow("U+FDD0, a noncharacter XML holds")
        << QByteArray("\xEF\xB7\x90") << QByteArray("\xEF\xB7\x90") << 0;
    QTest::newRow("beyond the basic plane: U+10000, U+2000B, U+10FFFF")
        << QByteArray("\xF0\x90\x80\x80\xF0\xA0\x80\x8B\xF4\x8F\xBF\xBF")
        << QByteArray("\xF0\x90\x80\x80\xF0\xA0\x80\x8B\xF4\x8F\xBF\xBF") << 0;
    QTest::newRow("U+1FFFE, which XML holds")
        << QByteArray("\xF0\x9F\xBF\xBE") << QByteArray("\xF0\x9F\xBF\xBE") << 0;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << fffd << 1;
    // Both sequences spell < in more bytes than it needs. Each is replaced as a whole, so no
    // markup comes out of them.
    QTest::newRow("an overlong form") << QByteArray("\xC0\xBC\xE0\x80\xBC") << fffd + fffd << 2;
    QTest::newRow("a stray continuation byte") << QByteArray("a\x80z") << "a" + fffd + "z" << 1;
    QTest::newRow("cut short at the end") << QByteArray("a\xE5\xBC") << "a" + fffd << 1;
    // The bytes cut short count as one, and the < after them is not swallowed but still escaped.
    QTest::newRow("cut short before ASCII") << QByteArray("\xF0\x9F<") << fffd + "&lt;" << 1;
    QTest::newRow("Latin-1, which is no UTF-8") << QByteArray("Jos\xE9") << "Jos" + fffd << 1;
}

// Written between tags, the text reads back as well-formed XML, as the table says.
void TestXmlText::characters()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QFETCH(int, replaced);

    QByteArray xml = "<t>";
    // The return value is the count of replacements; the text itself is appended behind the tag.
    QCOMPARE(appendXmlText(xml, text), qsizetype(replaced));
    xml += "</t>";
    QCOMPARE(xml, "<t>" + expected + "</t>");

    QXmlStreamReader reader(xml);
    // atEnd also turns true on an error, so the loop ends on malformed XML and hasError tells the
    // two apart.
    while (!reader.atEnd())
        reader.readNext();
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
}

void TestXmlText::attribute()
{
    QByteArray xml = "<a v=\"";
    // The count is 1, for U+FFFF alone: the quote and the ampersand become entities, which lose
    // nothing.
    QCOMPARE(appendXmlAttribute(xml, "1\"2 & \xEF\xBF\xBF"), qsizetype(1));
    xml += "\"/>";
    QCOMPARE(xml, QByteArray("<a v=\"1&quot;2 &amp; \xEF\xBF\xBD\"/>"));
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
}

QTEST_APPLESS_MAIN(TestXmlText)
#include "tst_xmltext.moc"
