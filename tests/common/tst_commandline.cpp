#include <commandline.h>

#include <QTest>

#include <optional>

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void leftoverArguments_data();
    void leftoverArguments();
};

void TestCommandLine::leftoverArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("refused");

    // What the window application leaves once it has taken Qt's own options (-platform, -style).
    QTest::newRow("program name only") << QStringList{"Vardeck"} << false;
    QTest::newRow("unknown option") << QStringList{"Vardeck", "--port=1"} << true;
    QTest::newRow("unknown short option") << QStringList{"Vardeck", "-x"} << true;
    QTest::newRow("a file name") << QStringList{"Quorvel", "dump.hex"} << true;
    QTest::newRow("argument after --") << QStringList{"Quorvel", "--", "x"} << true;
}

void TestCommandLine::leftoverArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, refused);

    const std::optional<int> exitCode = attendance::refuseLeftoverArguments(arguments);
    QCOMPARE(exitCode.has_value(), refused);
    if (refused)
        QCOMPARE(*exitCode, 2);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
