/*
 * Checks readStaffList, which turns the bytes of a CSV file into a staff list or an error. The
 * rows cover the encoding, the splitting into fields, the headings, and how identifiers are
 * matched and refused. A row with an error expects no list and a message that contains the given
 * part; the other rows expect a list, whose headings, warnings and lookups are then compared.
 */
#include "stafflist.h"

#include <QTest>

using namespace quorvel;

class TestStaffList : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
};

void TestStaffList::read_data()
{
    QTest::addColumn<QByteArray>("file");
    // Looked up: "identifier=name|more|more" for a member, "identifier=?" for nobody.
    QTest::addColumn<QStringList>("lookups");
    // The headings after the first two columns, in file order.
    QTest::addColumn<QStringList>("moreHeadings");
    QTest::addColumn<QString>("error"); // a part of the message; empty: the list is read
    QTest::addColumn<QStringList>("warnings");

    const QStringList none;
    // The file has 1234 and the lookup 001234: leading zeros do not count. The \xBF escape ends
    // before id because i is no hexadecimal digit; a heading that began with a to f would be read
    // into it.
    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xEF\xBB\xBFid,name\r\n1234,张三\r\n") << QStringList{"001234=张三"} << none
        << QString() << none;
    // Zeros are ignored in front only, in the file as in the lookup: 0042 is found as 42 and as
    // 000042, but 4200 is somebody else.
    QTest::newRow("UTF-8 without a mark, LF only")
        << QByteArray("id,name\n1234,张三\n0042,李四\n")
        << QStringList{"1234=张三", "42=李四", "000042=李四", "4200=?"} << none << QString()
        << none;
    // 张三 and 财务 as GB18030 saves them.
    QTest::newRow("GB18030") << QByteArray(
                                    "id,name,dept\r\n7,\xD5\xC5\xC8\xFD,\xB2\xC6\xCE\xF1\r\n")
                             << QStringList{"7=张三|财务"} << QStringList{"dept"} << QString()
                             << none;
    // A short row is filled up with empty fields, so 赵六 has two empty values and joins to "赵六||".
    QTest::newRow("further columns, some left short")
        << QByteArray("工号,姓名,部门,班组\r\n1,王五,生产,甲\r\n2,赵六\r\n")
        << QStringList{"1=王五|生产|甲", "2=赵六||"} << QStringList{"部门", "班组"} << QString()
        << none;
    // The comma within quotes belongs to the name and a doubled quote stands for one. Blank lines
    // are passed over and the blanks around 3 are dropped.
    QTest::newRow("quoted fields, blanks around them, blank lines")
        << QByteArray("id,name\r\n\r\n 3 ,\"Smith, \"\"Jo\"\"\"\r\n\r\n")
        << QStringList{"3=Smith, \"Jo\""} << none << QString() << none;
    // If the zeros were simply stripped, nothing would be left to look up.
    QTest::newRow("id 0 and 000 are one")
        << QByteArray("id,name\n0,Zero\n") << QStringList{"000=Zero", "0=Zero"} << none << QString()
        << none;
    QTest::newRow("headings alone: nobody")
        << QByteArray("id,name\r\n") << QStringList{"1=?"} << none << QString() << none;
    QTest::newRow("an empty name is kept, with a warning")
        << QByteArray("id,name\n5,\n6,Six\n") << QStringList{"5=", "6=Six"} << none << QString()
        << QStringList{"line 2: id 5 has no name"};
    // 12 and 0012 are the same identifier. The message gives it as spelt on the later line and
    // names both lines.
    QTest::newRow("a duplicate id, spelt with leading zeros")
        << QByteArray("id,name\n12,A\n3,B\n0012,C\n") << none << none
        << QStringLiteral("line 4: the id 0012 is on line 2 already") << none;
    QTest::newRow("an id that is no digits")
        << QByteArray("id,name\nA12,A\n") << none << none
        << QStringLiteral("line 2: the id \"A12\" is not digits") << none;
    QTest::newRow("an empty id") << QByteArray("id,name\n,A\n") << none << none
                                 << QStringLiteral("line 2: the id \"\" is not digits") << none;
    // Without quotes the comma in the name splits it, which makes three fields for two headings.
    QTest::newRow("more fields than headings")
        << QByteArray("id,name\n1,Li, Ming\n") << none << none
        << QStringLiteral("line 2: 3 fields, but the first row names 2 columns") << none;
    // The open quote takes in the line end and the rest of the file, so the error names the line
    // where the quote began.
    QTest::newRow("a quote left open")
        << QByteArray("id,name\n1,\"Li\n2,Wang\n") << none << none
        << QStringLiteral("line 2: a quoted field is not closed") << none;
    QTest::newRow("one heading only")
        << QByteArray("id\n1\n") << none << none
        << QStringLiteral("the first row must name the columns") << none;
    QTest::newRow("empty file") << QByteArray() << none << none
                                << QStringLiteral("the first row must name the columns") << none;
    // The byte FF can begin a character in neither encoding.
    QTest::newRow("neither UTF-8 nor GB18030")
        << QByteArray("id,name\n1,\xFF\xFF\n") << none << none
        << QStringLiteral("neither UTF-8 nor GB18030") << none;
}

void TestStaffList::read()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, lookups);
    QFETCH(QStringList, moreHeadings);
    QFETCH(QString, error);
    QFETCH(QStringList, warnings);

    const StaffListResult result = readStaffList(file);
    // Nothing but the message is compared for an error row, so such rows leave their other columns
    // empty.
    if (!error.isEmpty()) {
        QVERIFY(!result.staff);
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
        return;
    }
    QVERIFY2(result.staff, qPrintable(result.error));
    QCOMPARE(result.staff->moreHeadings, moreHeadings);
    QCOMPARE(result.warnings, warnings);
    for (const QString &lookup : lookups) {
        // Split at the first equals sign; the rest, further ones included, is the expected text.
        const QString identifier = lookup.section(u'=', 0, 0);
        const QString expected = lookup.section(u'=', 1);
        const StaffMember *member = result.staff->find(identifier.toLatin1());
        // A member with an empty name gives an empty string and nobody gives "?", so the two
        // cannot be confused.
        const QString got =
            member ? QStringList(QStringList{member->name} + member->more).join(u'|') : "?";
        QCOMPARE(got, expected);
    }
}

QTEST_APPLESS_MAIN(TestStaffList)
#include "tst_stafflist.moc"
