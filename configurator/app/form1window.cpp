#include "form1window.h"

#include "commands.h"
#include "inputfields.h"
#include "logodialogstart.h"
#include "logodownload.h"
#include "logofile.h"
#include "operationlog.h"
#include "portname.h"
#include "protocol.h"
#include "statusmessages.h"

#include <accessiblenames.h>
#include <installedcopy.h>
#include <keyboardhabits.h>
#include <screencentre.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QKeyEvent>

using namespace vardeck;

namespace {

const QString SerialNumberBoxName = QStringLiteral("序列号");
// The renumbering command goes to every terminal on the line alike (all take address 99).
const QString RenumberToolTip =
    QStringLiteral("线路上的每一台考勤机都会改用“机号”框中的新机号：改号时只接上要改号的那一台。");

QString askForLogoFile(QWidget *parent, const QString &startAt)
{
    return QFileDialog::getOpenFileName(parent, QString(), startAt,
                                        QStringLiteral("文本文件 (*.txt)"));
}

} // namespace

Form1Window::Form1Window(QWidget *parent)
    : QWidget(parent)
    , chooseLogoFile(askForLogoFile)
{
    ui.setupUi(this);
    // Before the download button's own filter, which then still sees every key first.
    attendance::pressButtonsOnEnter(this);
    attendance::tabToSelectedOptions(this);
    attendance::openContextMenuOnShiftF10(this);
    nameControls();
    statusLine = new attendance::FittedLabel(ui.HELP1);
    portBox = new PortPicker(ui.COM1);
    // The progress bar only appears while a logo download runs.
    ui.PBar1->setVisible(false);
    const QString programFolder = QCoreApplication::applicationDirPath();
    logoPath = defaultLogoPath(programFolder);
    logoDialogStart =
        firstLogoFolder(programFolder, attendance::runsAsInstalledCopy(programFolder));

    connect(ui.Command1, &QPushButton::clicked, this, &Form1Window::sendSettings);
    connect(ui.Cmd2, &QPushButton::clicked, this, &Form1Window::changeMachineNumber);
    connect(ui.Command4, &QPushButton::clicked, this, &Form1Window::readSerialNumber);
    connect(ui.Command5, &QPushButton::clicked, this, &Form1Window::writeSerialNumber);
    connect(ui.DOWNLOG, &QPushButton::clicked, this, &Form1Window::downloadLogo);
    connect(ui.OpenFile, &QPushButton::clicked, this, &Form1Window::pickLogoFile);
    connect(ui.oem_log, &QCheckBox::clicked, this, &Form1Window::showLogoPath);
    ui.DOWNLOG->installEventFilter(this);

    // The log fails during an operation; the outcome shown after it carries the note, at every
    // operation whose record is lost, until the log can be written again.
    setLogFailureReporter([this](const LogFailure &failure) {
        logFailureNote = messages::operationLogNotWritten(failure);
    });

    ui.DOWNLOG->setFocus();
    attendance::centreOnScreen(this);
}

Form1Window::~Form1Window()
{
    setLogFailureReporter(nullptr);
}

// Screen readers say each box by its label; the serial number box has none of its own, and the
// progress bar belongs to the download.
void Form1Window::nameControls()
{
    attendance::nameAfterLabel(ui.COM1, ui.Label2);
    attendance::nameAfterLabel(ui.ADDRESS, ui.Label1);
    attendance::nameAfterLabel(ui.dkys, ui.Label13);
    attendance::nameAfterLabel(ui.D_Timer, ui.Label3);
    ui.xlh->setAccessibleName(SerialNumberBoxName);
    ui.PBar1->setAccessibleName(ui.DOWNLOG->text());
    ui.Cmd2->setToolTip(RenumberToolTip);
    ui.HELP1->setAccessibleDescription(attendance::nameFromCaption(ui.Label4->text()));
}

void Form1Window::sendSettings()
{
    runExclusive(ui.Command1, [this] {
        const std::optional<quint8> address = byteFrom(ui.ADDRESS);
        if (!address)
            return;
        TerminalSettings settings;
        settings.doorAccess = ui.mkmode->isChecked();
        settings.bootPicture = ui.oem_log->isChecked();
        settings.traditional = ui.fontf->isChecked();
        const std::optional<quint8> delay =
            delayBoxFor(settings.doorAccess) == DelayBox::UnlockDelay ? byteFrom(ui.D_Timer)
                                                                      : byteFrom(ui.dkys);
        if (!delay)
            return;
        settings.delay = *delay;
        (void)exchange(settingsCommand(*address, settings));
    });
}

void Form1Window::changeMachineNumber()
{
    runExclusive(ui.Cmd2, [this] {
        if (const std::optional<quint8> number = byteFrom(ui.ADDRESS))
            (void)exchange(renumberCommand(*number));
    });
}

void Form1Window::readSerialNumber()
{
    runExclusive(nullptr, [this] {
        const std::optional<quint8> address = byteFrom(ui.ADDRESS);
        if (!address)
            return;
        const CommandResult result = exchange(serialReadCommand(*address));
        if (result.acknowledged())
            ui.xlh->setText(serialNumberText(serialNumberOfReply(result.reply)));
    });
}

void Form1Window::writeSerialNumber()
{
    runExclusive(nullptr, [this] {
        if (const std::optional<quint8> address = byteFrom(ui.ADDRESS))
            (void)exchange(serialWriteCommand(*address, [this] { return ui.xlh->text(); }));
    });
}

void Form1Window::downloadLogo()
{
    runExclusive(ui.DOWNLOG, [this] {
        const std::optional<PortChoice> port = chosenPort();
        if (!port)
            return;
        ui.PBar1->reset();
        ui.PBar1->setVisible(true);
        const LogoDownloadHooks hooks{
            [this] { return parseByteText(ui.ADDRESS->text()); },
            [this](int piece) { ui.PBar1->setValue(piece); },
        };
        const LogoDownloadResult result = vardeck::downloadLogo(link, *port, logoPath, hooks);
        ui.PBar1->setVisible(false);
        showStatus(messages::describe(result.outcome, messages::Wording::Window));
    });
}

void Form1Window::pickLogoFile()
{
    // A modal dialog inside a running reply wait would stall it, so it waits its turn too.
    runExclusive(nullptr, [this] {
        const QString chosen =
            chooseLogoFile(this, lastChosenLogo.isEmpty() ? logoDialogStart : lastChosenLogo);
        if (chosen.isEmpty())
            return; // cancelled: the path in use stays
        lastChosenLogo = chosen;
        logoPath = chosen;
        showLogoPath();
    });
}

void Form1Window::showLogoPath()
{
    showStatus(messages::logoPath(logoPath));
}

void Form1Window::showStatus(const StatusMessage &message)
{
    QString whole = message.fullText();
    if (!logFailureNote.isEmpty()) {
        whole += u'\n' + logFailureNote;
        logFailureNote.clear();
    }
    statusLine->show(message.brief, message.subject, whole);
}

void Form1Window::runExclusive(QPushButton *button, const std::function<void()> &operation)
{
    if (busy)
        return;
    busy = true;
    // Greying out the focused button moves the focus on to the next control. It comes back
    // afterwards, unless the user has put it somewhere else meanwhile, so that a keyboard user's
    // next press of the key does the same again.
    const bool hadFocus = button && button->hasFocus();
    if (button)
        button->setEnabled(false);
    const QWidget *focusMovedTo = QApplication::focusWidget();
    operation();
    if (button)
        button->setEnabled(true);
    if (hadFocus && QApplication::focusWidget() == focusMovedTo)
        button->setFocus(Qt::OtherFocusReason);
    busy = false;
    if (closeWhenIdle)
        close();
}

CommandResult Form1Window::exchange(const Command &command)
{
    const std::optional<PortChoice> port = chosenPort();
    if (!port)
        return {};
    const CommandResult result = runCommand(link, *port, command);
    showStatus(messages::describe(result.outcome, messages::Wording::Window));
    return result;
}

std::optional<PortChoice> Form1Window::chosenPort()
{
    const PortChoice port = choosePort(ui.COM1->text());
    if (port.error) {
        showStatus(messages::describe(*port.error, messages::Wording::Window));
        return std::nullopt;
    }
    return port;
}

std::optional<quint8> Form1Window::byteFrom(const QLineEdit *box)
{
    const std::optional<quint8> value = parseByteText(box->text());
    if (!value)
        showStatus(messages::notAByte(box->accessibleName()));
    return value;
}

void Form1Window::closeEvent(QCloseEvent *event)
{
    if (busy) {
        // The running operation ends at its next pass and closes the port; the window goes then.
        // A frame whose answer is no longer awaited is logged as interrupted.
        closeWhenIdle = true;
        link.abort();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool Form1Window::eventFilter(QObject *watched, QEvent *event)
{
    // A character typed on the download button enables it, but never during an operation.
    if (watched == ui.DOWNLOG && event->type() == QEvent::KeyPress && !busy &&
        !static_cast<QKeyEvent *>(event)->text().isEmpty())
        ui.DOWNLOG->setEnabled(true);
    return QWidget::eventFilter(watched, event);
}
