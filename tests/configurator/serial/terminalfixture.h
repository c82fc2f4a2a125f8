#pragma once

#include "form1window.h"
#include "terminalsimulator.h"

#include <QAbstractButton>
#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// A configurator window whose port box names a simulated terminal on a pseudo-terminal.
struct TerminalFixture
{
    std::unique_ptr<QTemporaryDir> runtimeFolder;
    std::unique_ptr<termsim::TerminalSimulator> terminal;
    std::unique_ptr<Form1Window> window;

    bool start(const termsim::Behaviour &behaviour = {})
    {
        // The programs remember how each line was left in a shared folder. Every row gets one
        // of its own, so that a recycled pseudo-terminal name does not bring an earlier row's
        // line along.
        runtimeFolder = std::make_unique<QTemporaryDir>();
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder->path()));
        qputenv("VARDECK_LINE_RECORDS", QFile::encodeName(runtimeFolder->path()));
        terminal = std::make_unique<termsim::TerminalSimulator>(behaviour);
        QString error;
        if (!terminal->start(&error)) {
            qWarning() << "simulated terminal:" << error;
            return false;
        }
        window = std::make_unique<Form1Window>();
        window->form().COM1->setText(terminal->devicePath());
        window->show();
        return true;
    }

    Ui::Form1 &ui() { return window->form(); }
    // The status line as shown, and the whole message behind it.
    QString status() { return ui().HELP1->text(); }
    QString wholeStatus() { return window->statusText(); }
};

inline void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Runs actions once the event loop is entered next, i.e. during a running reply wait. The
// timers belong to this object: one that has not fired when its row ends (and the locals it
// refers to are gone) dies with the row instead of running inside a later test.
class DuringWait
{
public:
    void after(int afterMs, std::function<void()> action)
    {
        QTimer::singleShot(afterMs, &context, std::move(action));
    }

private:
    QObject context;
};

// The port is free again when another opening succeeds: the serial port takes a lock file while
// it holds a device.
inline bool portIsFree(const QString &device)
{
    QSerialPort probe(device);
    const bool opened = probe.open(QIODevice::ReadWrite);
    probe.close();
    return opened;
}

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}
