#include "windowrun.h"

#include "form1window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kTickMs = 10;

} // namespace

// argv: program, --window-run, standard|k340|k560, source, output folder
int runWindowOnce(int argc, char *argv[])
{
    constexpr int kArgumentCount = 5;
    if (argc != kArgumentCount)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString kind = QString::fromLocal8Bit(argv[2]);
    const QString source = QString::fromLocal8Bit(argv[3]);
    const QString outputFolder = QString::fromLocal8Bit(argv[4]);

    Form1Window window;
    Ui::Form1 &form = window.form();
    window.setProgramFolder(outputFolder);
    window.setSourceFileDialog([source] { return source; });
    QString failure;
    window.setMessageBoxShower(
        [&failure](QMessageBox::Icon, const QString &text) { failure = text; });
    QRadioButton *option = kind == QLatin1String("standard") ? form.Option1
                           : kind == QLatin1String("k560")   ? form.Option5
                                                             : form.Option4;
    option->click();
    window.show();
    QApplication::processEvents();

    // The longest time the window's thread went without serving a timer while the run went on.
    QElapsedTimer sinceTick;
    qint64 longestStallNs = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestStallNs = std::max(longestStallNs, sinceTick.nsecsElapsed());
        sinceTick.start();
    });

    QElapsedTimer clock;
    double runSeconds = 0;
    double usableSeconds = 0;
    QObject::connect(&window, &Form1Window::extractionFinished, [&] {
        runSeconds = double(clock.nsecsElapsed()) / 1e9;
        ticker.stop();
        // Served only after whatever the outcome queued (the list's layout included); then the
        // list is taken to its last row and painted, as a user scrolling it would have it.
        QTimer::singleShot(0, [&] {
            form.List1->scrollToBottom();
            form.List1->viewport()->repaint();
            usableSeconds = double(clock.nsecsElapsed()) / 1e9;
            QApplication::quit();
        });
    });
    clock.start();
    sinceTick.start();
    ticker.start(kTickMs);
    form.Command1->click();
    form.cmd_Quorvel->click();
    if (form.cmd_Quorvel->isEnabled() && failure.isEmpty()) {
        QTextStream(stderr) << "no run started\n";
        return 1;
    }
    if (!form.cmd_Quorvel->isEnabled())
        QApplication::exec();

    if (!failure.isEmpty()) {
        QTextStream(stderr) << "the run failed: " << failure << '\n';
        return 1;
    }
    QTextStream(stdout) << runSeconds << ' ' << usableSeconds << ' ' << double(longestStallNs) / 1e6
                        << ' ' << form.Label_total->text() << ' ' << form.Label_errcount->text()
                        << '\n';
    return 0;
}
