#include "windowrun.h"

#include "form1window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>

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

    QElapsedTimer clock;
    clock.start();
    form.Command1->click();
    form.cmd_Quorvel->click();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;

    if (!failure.isEmpty()) {
        QTextStream(stderr) << "the run failed: " << failure << '\n';
        return 1;
    }
    QTextStream(stdout) << seconds << ' ' << form.Label_total->text() << ' '
                        << form.Label_errcount->text() << '\n';
    return 0;
}
