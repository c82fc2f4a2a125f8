#include "cliprocess.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

// The command-line programs, and the window programs' --help, in the terminal's language: the
// translation built from translations/*.ts is found and loaded under a Chinese locale, and
// nothing is translated under any other.
class TestProgramLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void speaksTheLocalesLanguage_data();
    void speaksTheLocalesLanguage();

private:
    QTemporaryDir output;
    // A pseudo-terminal with no terminal behind it: vardeck-cli's frames go unanswered.
    int silentLine = -1;
    QString silentLinePath;
};

void TestProgramLanguage::initTestCase()
{
    QVERIFY(output.isValid());
    // vardeck-cli logs what it sends; not into the user's own log.
    qputenv("VARDECK_LOG", output.filePath(QStringLiteral("operations.jsonl")).toLocal8Bit());
    silentLine = posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(silentLine >= 0 && grantpt(silentLine) == 0 && unlockpt(silentLine) == 0);
    silentLinePath = QString::fromLocal8Bit(ptsname(silentLine));
}

void TestProgramLanguage::cleanupTestCase()
{
    if (silentLine >= 0)
        ::close(silentLine);
}

void TestProgramLanguage::speaksTheLocalesLanguage_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected"); // in standard output and error together
    QTest::addColumn<QString>("foreign");  // must not be there: the other language's words

    const QString quorvelCli = QStringLiteral(QUORVEL_CLI);
    const QString sample = QStringLiteral(SAMPLES "/k340-sample.hex");
    const QStringList run = {"-o", output.path(), sample};
    const QStringList badKind = {"--kind", "k9", sample};

    // Help: Qt's lines and the program's own, in one language.
    QTest::newRow("quorvel-cli help, Chinese")
        << quorvelCli << QStringList{"--help"} << "zh_CN.UTF-8"
        << "用法："
        << "Usage:";
    QTest::newRow("quorvel-cli help, options in Chinese")
        << quorvelCli << QStringList{"--help"} << "zh_CN.UTF-8"
        << "输出文件所在的文件夹。"
        << "Folder for the output files.";
    QTest::newRow("quorvel-cli help, English")
        << quorvelCli << QStringList{"--help"} << "en_US.UTF-8"
        << "Folder for the output files."
        << "用法";
    // A message: a usage error.
    QTest::newRow("usage error, Chinese")
        << quorvelCli << badKind << "zh_CN.UTF-8"
        << "quorvel-cli：--kind 是 standard、k340 或 k560，不能是“k9”（请看 quorvel-cli --help）"
        << "see";
    QTest::newRow("usage error, English")
        << quorvelCli << badKind << "C.UTF-8"
        << "quorvel-cli: --kind is standard, k340 or k560, not \"k9\" (see quorvel-cli --help)"
        << "请看";
    // An outcome: the summary of a run.
    QTest::newRow("outcome, Chinese") << quorvelCli << run << "zh_CN.UTF-8"
                                      << "42 行，65 条正确记录，7 条错误记录 -> "
                                      << "lines";
    QTest::newRow("outcome, English") << quorvelCli << run << "en_GB.UTF-8"
                                      << "42 lines, 65 good records, 7 bad records -> "
                                      << "行";
    // A locale without its encoding is Chinese all the same.
    QTest::newRow("outcome, locale zh_CN alone") << quorvelCli << run << "zh_CN"
                                                 << "42 行，65 条正确记录"
                                                 << "lines";
    QTest::newRow("vardeck-cli help, Chinese")
        << QStringLiteral(VARDECK_CLI) << QStringList{"--help"} << "zh_CN.UTF-8"
        << "serial-read      读取每台考勤机的序列号。"
        << "Read each terminal";
    QTest::newRow("vardeck-cli help, English")
        << QStringLiteral(VARDECK_CLI) << QStringList{"--help"} << "C.UTF-8"
        << "serial-read      Read each terminal's serial number."
        << "读取";
    // A message of the configurator's own, which the window shows in Chinese.
    const QStringList missingPort{"--port", "/dev/ttyNoSuchPort", "serial-read"};
    QTest::newRow("vardeck-cli message, Chinese")
        << QStringLiteral(VARDECK_CLI) << missingPort << "zh_CN.UTF-8"
        << "18: 找不到串口 /dev/ttyNoSuchPort。"
        << "not found";
    QTest::newRow("vardeck-cli message, English")
        << QStringLiteral(VARDECK_CLI) << missingPort << "en_US.UTF-8"
        << "18: Serial port /dev/ttyNoSuchPort not found."
        << "找不到";
    // An outcome: the window's own text under a Chinese locale.
    const QStringList unanswered{"--port", silentLinePath, "settings"};
    QTest::newRow("vardeck-cli outcome, Chinese")
        << QStringLiteral(VARDECK_CLI) << unanswered << "zh_CN.UTF-8"
        << "18: 通讯失败！ ("
        << "Communication";
    QTest::newRow("vardeck-cli outcome, English")
        << QStringLiteral(VARDECK_CLI) << unanswered << "C.UTF-8"
        << "18: Communication failed! ("
        << "通讯";
    // The summary after a list, whose line failed at the first terminal.
    QTest::newRow("vardeck-cli summary, Chinese")
        << QStringLiteral(VARDECK_CLI)
        << QStringList{"--port", "/dev/ttyNoSuchPort", "--machine", "1-3", "settings"}
        << "zh_CN.UTF-8"
        << "0 台应答，0 台未应答；3 台未尝试：1,2,3\n"
        << "answered";
    QTest::newRow("simulator message, Chinese")
        << QStringLiteral(TERMINAL_SIM) << QStringList{"--fault", "silent"} << "zh_CN.UTF-8"
        << "--fault 需要 --fault-at（请看 --help）"
        << "see";
    QTest::newRow("window program help, Chinese")
        << QStringLiteral(QUORVEL) << QStringList{"--help"} << "zh_CN.UTF-8"
        << "考勤记录提取：读取考勤机的Intel HEX内存转储"
        << "Attendance record extractor";
    QTest::newRow("window program help, English")
        << QStringLiteral(QUORVEL) << QStringList{"--help"} << "C.UTF-8"
        << "Attendance record extractor"
        << "考勤";
    QTest::newRow("version, Chinese")
        << QStringLiteral(VARDECK) << QStringList{"--version"} << "zh_CN.UTF-8"
        << "版权所有 (C)"
        << "Copyright";
}

void TestProgramLanguage::speaksTheLocalesLanguage()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    QFETCH(QString, foreign);

    const CliRun run = runProgram(program, arguments, output.path(), 60'000, locale);
    QVERIFY(run.exitCode >= 0);
    const QString said = run.out + run.err;
    QVERIFY2(said.contains(expected), qPrintable(said));
    QVERIFY2(!said.contains(foreign), qPrintable(said));
}

QTEST_GUILESS_MAIN(TestProgramLanguage)
#include "tst_programlanguage.moc"
