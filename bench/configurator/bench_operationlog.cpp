// Measures what the operation log costs: one record appended to a log file (microseconds, the
// median of batches), and the window's settings operation against the simulated terminal with
// its log on disk against the same operation with its log at /dev/null, a device that the log
// refuses at once, so that the append costs nothing, clicked in turn.
//
//   bench_operationlog                     both, as a table
//   bench_operationlog --clicks N --log F  only N clicks logged to F, to time whole processes
#include "form1window.h"
#include "operationlog.h"
#include "terminalsimulator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Batches = 21;
constexpr int RecordsPerBatch = 1000;
constexpr int ClickRounds = 100;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

vardeck::OperationRecord typicalRecord()
{
    vardeck::OperationRecord record;
    record.time = QDateTime::currentDateTime();
    record.program = QStringLiteral("Vardeck");
    record.port = QStringLiteral("/dev/ttyUSB0");
    record.machine = 18;
    record.sent = QStringLiteral("05 20 03 1E 01");
    record.outcome = QStringLiteral("设置成功！");
    record.answered = true;
    record.ms = 12;
    return record;
}

// Seconds one click on 设置考勤机 takes, the reply included.
double clickSeconds(Form1Window &window)
{
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(window.form().Command1, Qt::LeftButton);
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir folder;
    const QString logFile = folder.filePath(QStringLiteral("operations.jsonl"));

    termsim::TerminalSimulator terminal;
    QString error;
    if (!terminal.start(&error)) {
        std::fprintf(stderr, "simulated terminal: %s\n", qPrintable(error));
        return 1;
    }
    Form1Window window;
    window.form().COM1->setText(terminal.devicePath());
    window.show();

    if (args.size() == 5 && args[1] == QLatin1String("--clicks")) {
        qputenv("VARDECK_LOG", args[4].toLocal8Bit());
        for (int i = 0; i < args[2].toInt(); ++i)
            clickSeconds(window);
        return window.form().HELP1->text() == QStringLiteral("设置成功！") ? 0 : 1;
    }

    qputenv("VARDECK_LOG", logFile.toLocal8Bit());
    const vardeck::OperationRecord record = typicalRecord();
    std::vector<double> perRecord;
    for (int batch = 0; batch < Batches; ++batch) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < RecordsPerBatch; ++i)
            vardeck::logOperation(record);
        perRecord.push_back(double(clock.nsecsElapsed()) / 1e3 / RecordsPerBatch);
    }
    std::printf("one record appended to the log: %.1f us (median of %d batches of %d)\n",
                median(perRecord), Batches, RecordsPerBatch);

    std::vector<double> logged;
    std::vector<double> discarded;
    std::vector<double> ratios;
    for (int round = 0; round < ClickRounds; ++round) {
        qputenv("VARDECK_LOG", logFile.toLocal8Bit());
        const double withLog = clickSeconds(window);
        qputenv("VARDECK_LOG", "/dev/null");
        const double withoutCost = clickSeconds(window);
        logged.push_back(withLog * 1e3);
        discarded.push_back(withoutCost * 1e3);
        ratios.push_back(withLog / withoutCost);
    }
    std::printf("settings click, log on disk: %.3f ms; log at /dev/null: %.3f ms; ratio of pairs "
                "%.3f (medians of %d pairs)\n",
                median(logged), median(discarded), median(ratios), ClickRounds);
    return window.form().HELP1->text() == QStringLiteral("设置成功！") ? 0 : 1;
}
