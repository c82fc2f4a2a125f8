/*
 * Checks how a staff list is read: its columns and ids, its text encoding, the optional start of
 * day, and which files are opened at all. Most tests hand bytes to readStaffList and look people
 * up in the result; onlyRegularFiles() goes through readStaffFile with a path, and
 * regularFileLimit() calls readRegularFile directly. A result holds either a staff list, perhaps
 * with warnings, or a failure. The tests therefore check which of the two came back before they
 * use the list, and compare the messages in the wording of the window.
 */
#include "regularfile.h"
#include "stafflist.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace quorvel;

namespace {

// The refusal and the warnings as the window puts them.
QString errorOf(const StaffListResult &result)
{
    // Empty when nothing failed, so it can also serve as the message of a QVERIFY2 on the list.
    return result.failure ? describe(*result.failure, Wording::Window) : QString();
}

QStringList warningsOf(const StaffListResult &result)
{
    QStringList words;
    for (const Failure &warning : result.warnings)
        words << describe(warning, Wording::Window);
    return words;
}

// Whether the file could not be read at all, as opposed to what it holds.
bool isUnreadable(const StaffListResult &result)
{
    // The failure must be tested first, as it is empty for a list that was read. The three kinds
    // concern getting at the file; faults in its text, such as a duplicate id, give false.
    return result.failure && (result.failure->kind == FailureKind::StaffCannotRead ||
                              result.failure->kind == FailureKind::StaffNotRegular ||
                              result.failure->kind == FailureKind::StaffTooLarge);
}

} // namespace

class TestStaffList : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void encodings_data();
    void encodings();
    void dayStarts_data();
    void dayStarts();
    void onlyRegularFiles_data();
    void onlyRegularFiles();
    void regularFileLimit_data();
    void regularFileLimit();
};

void TestStaffList::read_data()
{
    QTest::addColumn<QByteArray>("file");
    // Looked up: "identifier=name|more|more" for a member, "identifier=?" for nobody.
    QTest::addColumn<QStringList>("lookups");
    // The headings after id and name, in the order of the file.
    QTest::addColumn<QStringList>("moreHeadings");
    QTest::addColumn<QString>("error"); // a part of the message; empty: the list is read
    QTest::addColumn<QStringList>("warnings");

    const QStringList none;
    // The mark must not end up in the first heading. The id is listed as 1234 and looked up as
    // 001234: leading zeros do not count.
    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xEF\xBB\xBFid,name\r\n1234,张三\r\n") << QStringList{"001234=张三"} << none
        << QString() << none;
    // 0042 is found as 42, yet 4200 finds nobody: zeros are dropped from the front only.
    QTest::newRow("UTF-8 without a mark, LF only")
        << QByteArray("id,name\n1234,张三\n0042,李四\n")
        << QStringList{"1234=张三", "42=李四", "000042=李四", "4200=?"} << none << QString()
        << none;
    // 张三 and 财务 as GB18030 saves them.
    QTest::newRow("GB18030") << QByteArray(
                                    "id,name,dept\r\n7,\xD5\xC5\xC8\xFD,\xB2\xC6\xCE\xF1\r\n")
                             << QStringList{"7=张三|财务"} << QStringList{"dept"} << QString()
                             << none;
    // The second person has two of four fields; the other two are filled in as empty, so that the
    // values still line up with the headings.
    QTest::newRow("further columns, some left short")
        << QByteArray("工号,姓名,部门,班组\r\n1,王五,生产,甲\r\n2,赵六\r\n")
        << QStringList{"1=王五|生产|甲", "2=赵六||"} << QStringList{"部门", "班组"} << QString()
        << none;
    // Blanks around the id go, a comma inside quotes does not split the field, and a doubled quote
    // stands for one. Blank lines, even right after the headings, are passed over.
    QTest::newRow("quoted fields, blanks around them, blank lines")
        << QByteArray("id,name\r\n\r\n 3 ,\"Smith, \"\"Jo\"\"\"\r\n\r\n")
        << QStringList{"3=Smith, \"Jo\""} << none << QString() << none;
    // Dropping the leading zeros of 000 must not leave an empty id, which is refused elsewhere in
    // this table.
    QTest::newRow("id 0 and 000 are one")
        << QByteArray("id,name\n0,Zero\n") << QStringList{"000=Zero", "0=Zero"} << none << QString()
        << none;
    // A list without people is still a list, not a failure.
    QTest::newRow("headings alone: nobody")
        << QByteArray("id,name\r\n") << QStringList{"1=?"} << none << QString() << none;
    QTest::newRow("an empty name is kept, with a warning")
        << QByteArray("id,name\n5,\n6,Six\n") << QStringList{"5=", "6=Six"} << none << QString()
        << QStringList{"第 2 行：工号 5 没有姓名"};
    QTest::newRow("a duplicate id, spelt with leading zeros")
        << QByteArray("id,name\n12,A\n3,B\n0012,C\n") << none << none
        << QStringLiteral("第 4 行：工号 0012 在第 2 行已经有了") << none;
    QTest::newRow("an id that is no digits")
        << QByteArray("id,name\nA12,A\n") << none << none
        << QStringLiteral("第 2 行：工号“A12”不是数字") << none;
    QTest::newRow("an empty id") << QByteArray("id,name\n,A\n") << none << none
                                 << QStringLiteral("第 2 行：工号“”不是数字") << none;
    // The comma in the unquoted name splits it, giving 1, Li and Ming: three fields for two
    // headings. Short rows are filled up, but long ones are refused, since the extra field belongs
    // to no column.
    QTest::newRow("more fields than headings")
        << QByteArray("id,name\n1,Li, Ming\n") << none << none
        << QStringLiteral("第 2 行：有 3 个字段，但第一行只列出 2 列") << none;
    // The open quote takes in the rest of the file, so the message names the line where the field
    // begins, not the last one.
    QTest::newRow("a quote left open") << QByteArray("id,name\n1,\"Li\n2,Wang\n") << none << none
                                       << QStringLiteral("第 2 行：引号括起的字段没有结束") << none;
    QTest::newRow("one heading only")
        << QByteArray("id\n1\n") << none << none << QStringLiteral("第一行应当列出各列") << none;
    QTest::newRow("empty file") << QByteArray() << none << none
                                << QStringLiteral("第一行应当列出各列") << none;
    // Saved without its heading row: the first person is no heading.
    QTest::newRow("no heading row")
        << QByteArray("1,张三\n2,李四\n") << none << none
        << QStringLiteral("第 1 行像是数据，不是标题行：id,name,…") << none;
    // The byte-order mark, the quotes and the blanks must be gone before the first field is
    // judged; only then does 0042 show itself as an id rather than a heading.
    QTest::newRow("no heading row, the id in quotes with blanks")
        << QByteArray("\xEF\xBB\xBF\" 0042 \",Li\n") << none << none
        << QStringLiteral("第 1 行像是数据") << none;
    // The byte FF occurs in neither encoding, so both readings fail and no text is left to look
    // at.
    QTest::newRow("neither UTF-8 nor GB18030")
        << QByteArray("id,name\n1,\xFF\xFF\n") << none << none
        << QStringLiteral("文本既不是 UTF-8 也不是 GB18030") << none;
}

void TestStaffList::read()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, lookups);
    QFETCH(QStringList, moreHeadings);
    QFETCH(QString, error);
    QFETCH(QStringList, warnings);

    const StaffListResult result = readStaffList(file);
    // Refused rows need only a part of the message, and their other columns are not looked at.
    if (!error.isEmpty()) {
        QVERIFY(!result.staff);
        QVERIFY2(errorOf(result).contains(error), qPrintable(errorOf(result)));
        return;
    }
    QVERIFY2(result.staff, qPrintable(errorOf(result)));
    QCOMPARE(result.staff->moreHeadings, moreHeadings);
    QCOMPARE(warningsOf(result), warnings);
    for (const QString &lookup : lookups) {
        const QString identifier = lookup.section(u'=', 0, 0);
        // Takes everything after the first equals sign, so a name may itself contain one.
        const QString expected = lookup.section(u'=', 1);
        const StaffMember *member = result.staff->find(identifier.toLatin1());
        // Joins the name and the further fields: 赵六 with two empty ones gives "赵六||". An empty
        // name gives an empty text, which stays apart from the "?" for nobody.
        const QString got =
            member ? QStringList(QStringList{member->name} + member->more).join(u'|') : "?";
        QCOMPARE(got, expected);
    }
}

void TestStaffList::encodings_data()
{
    QTest::addColumn<QByteArray>("file");
    // The encoding the caller insists on; empty leaves the choice to the reader.
    QTest::addColumn<std::optional<StaffEncoding>>("given");
    // Empty marks a file that is to be refused; the warnings column then holds the message of the
    // refusal.
    QTest::addColumn<QString>("name"); // of id 1
    QTest::addColumn<StaffEncoding>("used");
    QTest::addColumn<QStringList>("warnings");

    // Holds no value, so rows that use it leave the encoding to be found out.
    const std::optional<StaffEncoding> told;
    const QStringList none;
    // 鲁平 in GB18030 is valid UTF-8 as well, where it reads ³ƽ.
    const QByteArray luPing("id,name\r\n1,\xC2\xB3\xC6\xBD\r\n");
    // Validity cannot decide here, as the bytes pass in both encodings. The reading that gives
    // Chinese characters wins over UTF-8, and without a warning.
    QTest::newRow("GB18030 that is valid UTF-8")
        << luPing << told << "鲁平" << StaffEncoding::Gb18030 << none;
    // 张三 in UTF-8 reads as GB18030 too, as four other characters: UTF-8 goes first.
    QTest::newRow("UTF-8 that is valid GB18030")
        << QByteArray("id,name\n1,张三\n") << told << "张三" << StaffEncoding::Utf8 << none;
    // The two bytes of é, C3 A9, are also one GB18030 character, which would turn the name into
    // Jos茅. UTF-8 must hold here, although the other reading is valid.
    QTest::newRow("Latin names stay UTF-8")
        << QByteArray("id,name\n1,José\n") << told << "José" << StaffEncoding::Utf8 << none;
    // 王大明 in Big5: GB18030 reads it, as characters no name is written in.
    QTest::newRow("Big5 read as GB18030, with a warning")
        << QByteArray("id,name\n1,\xA4\xFD\xA4j\xA9\xFA\n2,Li\n") << told
        << QString(QStringDecoder("GB18030").decode(QByteArray("\xA4\xFD\xA4j\xA9\xFA")))
        << StaffEncoding::Gb18030
        << QStringList{"按 GB18030 读出的姓名有 1 个不像中文（第一个在第 2 行）"};
    // The same bytes as in the first row, but a given encoding is kept even where the reader would
    // choose the other one; the odd name only brings a warning.
    QTest::newRow("told UTF-8") << luPing << std::optional(StaffEncoding::Utf8) << "³ƽ"
                                << StaffEncoding::Utf8
                                << QStringList{"按 UTF-8 读出的姓名有 1 个不像中文"};
    QTest::newRow("told GB18030") << QByteArray("id,name\n1,\xD5\xC5\xC8\xFD\n")
                                  << std::optional(StaffEncoding::Gb18030) << "张三"
                                  << StaffEncoding::Gb18030 << none;
    // With an encoding given, the other is not tried, although these bytes are valid GB18030 for
    // 张三.
    QTest::newRow("told UTF-8 of a file that is none")
        << QByteArray("id,name\n1,\xD5\xC5\xC8\xFD\n") << std::optional(StaffEncoding::Utf8)
        << QString() << StaffEncoding::Utf8 << QStringList{"文本不是 UTF-8"};
}

void TestStaffList::encodings()
{
    QFETCH(QByteArray, file);
    QFETCH(std::optional<StaffEncoding>, given);
    QFETCH(QString, name);
    QFETCH(StaffEncoding, used);
    QFETCH(QStringList, warnings);

    const StaffListResult result = readStaffList(file, given);
    if (name.isEmpty()) {
        QVERIFY(!result.staff);
        // For a refused file the whole message is compared, while the warnings below need only
        // begin as the table says.
        QCOMPARE(errorOf(result), warnings.constFirst());
        return;
    }
    QVERIFY2(result.staff, qPrintable(errorOf(result)));
    QCOMPARE(result.encoding, used);
    QCOMPARE(result.staff->find("1")->name, name);
    // The sizes must agree before the loop, which uses one index for both lists.
    QCOMPARE(warningsOf(result).size(), warnings.size());
    for (qsizetype i = 0; i < warnings.size(); ++i)
        QVERIFY2(warningsOf(result)[i].startsWith(warnings[i]), qPrintable(warningsOf(result)[i]));
}

void TestStaffList::dayStarts_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("moreHeadings");
    // Seconds after midnight, written as text so that "-" can stand for no value.
    QTest::addColumn<QStringList>("dayStarts"); // of ids 1, 2, ...; "-" for none
    QTest::addColumn<QString>("error");

    // 22:00 is 22 * 3600 = 79200 seconds. 00:00 gives 0, which must stay distinct from the field
    // left empty. The heading is recognised in mixed case and, unlike dept, is not listed among
    // the further headings.
    QTest::newRow("a day_start column, one left empty")
        << QByteArray("id,name,Day_Start,dept\n1,A,22:00,x\n2,B,,y\n3,C,00:00,z\n")
        << QStringList{"dept"} << QStringList{"79200", "-", "0"} << QString();
    QTest::newRow("no day_start column") << QByteArray("id,name,dept\n1,A,x\n")
                                         << QStringList{"dept"} << QStringList{"-"} << QString();
    // Two digits, a colon and two digits are required, within 00:00 to 23:59: 24:00 and 07:60 have
    // the right shape but are out of range, 7:00 and 0700 the wrong shape.
    for (const char *text : {"24:00", "7:00", "07:60", "0700", "07:00:00", "x"})
        QTest::addRow("day_start \"%s\"", text)
            << QByteArray("id,name,day_start\n1,A,") + text + '\n'
            << QStringList() << QStringList()
            << QStringLiteral("第 2 行：day_start“%1”不是 HH:MM 形式的时刻").arg(text);
}

void TestStaffList::dayStarts()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, moreHeadings);
    QFETCH(QStringList, dayStarts);
    QFETCH(QString, error);

    const StaffListResult result = readStaffList(file);
    if (!error.isEmpty()) {
        QVERIFY(!result.staff);
        QCOMPARE(errorOf(result), error);
        return;
    }
    QVERIFY2(result.staff, qPrintable(errorOf(result)));
    QCOMPARE(result.staff->moreHeadings, moreHeadings);
    // Whether the file has the column is told from the number of people: the row with it lists
    // three, the row without it one. A new row with the column must list at least two.
    QCOMPARE(result.staff->hasDayStarts(), dayStarts.size() > 1);
    for (qsizetype i = 0; i < dayStarts.size(); ++i) {
        const StaffMember *member = result.staff->find(QByteArray::number(i + 1));
        QVERIFY(member);
        // The start of day is taken out of the further fields; left in, it would shift dept away
        // from its heading.
        QCOMPARE(member->more.size(), moreHeadings.size());
        QCOMPARE(member->dayStart ? QString::number(*member->dayStart) : "-", dayStarts[i]);
    }
}

void TestStaffList::onlyRegularFiles_data()
{
    // Names what is put at the path before the read; a value starting with a slash is itself the
    // path.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error"); // empty: read
    QTest::addColumn<bool>("unreadable");

    QTest::newRow("a regular file") << "file" << QString() << false;
    // 64 * 1024 * 1024 = 67108864 bytes are allowed, and this file has one more.
    QTest::newRow("one byte over 64 MB")
        << "too large"
        << "文件至少有 67108865 字节，人员名单最多 67108864 字节" << true;
    QTest::newRow("a folder") << "folder"
                              << "这不是普通文件" << true;
    // Reading to the end would never finish, so this has to be refused for what it is, not for its
    // size.
    QTest::newRow("an endless device") << "/dev/zero"
                                       << "这不是普通文件" << true;
    // Opened for reading, a FIFO waits for a writer that never comes.
    QTest::newRow("a FIFO") << "fifo"
                            << "这不是普通文件" << true;
    // No branch of the test matches this word, so nothing is created at the path.
    QTest::newRow("a missing file") << "missing"
                                    << "No such file" << true;
}

void TestStaffList::onlyRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);
    QFETCH(bool, unreadable);

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("staff.csv"));
    // The text takes 12 bytes. With size 0 the larger value is those 12, so resize leaves the text
    // whole; a larger size extends the file behind it. The QFile closes when the lambda ends,
    // before the list is read.
    const auto writeFile = [&](qint64 size) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("id,name\n1,A\n");
        // Sparse: refused before it is read, it takes no room.
        QVERIFY(file.resize(std::max<qint64>(size, file.size())));
    };
    if (kind == u"file")
        writeFile(0);
    else if (kind == u"too large")
        writeFile(StaffListMaxBytes + 1);
    else if (kind == u"folder")
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("staff.csv")));
    else if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind.startsWith(u'/'))
        path = kind;

    const StaffListResult result = readStaffFile(path);
    // Checked apart from the message, so that a refusal must also be of the right kind.
    QCOMPARE(isUnreadable(result), unreadable);
    if (error.isEmpty()) {
        QVERIFY2(result.staff, qPrintable(errorOf(result)));
        QCOMPARE(result.staff->size(), 1);
        return;
    }
    QVERIFY(!result.staff);
    QVERIFY2(errorOf(result).contains(error), qPrintable(errorOf(result)));
}

// A file is held to its limit, to the byte.
void TestStaffList::regularFileLimit_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("read");

    // The file written by the test has 8 + 4 = 12 bytes, so a limit equal to the size still
    // passes.
    QTest::newRow("at the limit") << qint64(12) << true;
    QTest::newRow("one byte over it") << qint64(11) << false;
}

void TestStaffList::regularFileLimit()
{
    QFETCH(qint64, limit);
    QFETCH(bool, read);

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("staff.csv")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("id,name\n1,A\n");
    // Closing writes out what QFile still buffers; otherwise the reader could find fewer than 12
    // bytes and the limit of 11 would not be tested.
    file.close();
    const RegularFileRead result = readRegularFile(file.fileName(), limit);
    QCOMPARE(result.fault, read ? FileReadFault::None : FileReadFault::TooLarge);
    // Over the limit nothing is handed back, not even the first 11 bytes, so a cut-off list cannot
    // pass for a whole one.
    QCOMPARE(result.bytes, read ? QByteArray("id,name\n1,A\n") : QByteArray());
}

QTEST_APPLESS_MAIN(TestStaffList)
#include "tst_stafflist.moc"
