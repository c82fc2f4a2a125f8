#pragma once

#include "commandexchange.h"
#include "fittedlabel.h"
#include "portpicker.h"
#include "statusmessage.h"
#include "terminallink.h"
#include "ui_form1.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

// The configurator's only window. It reads its controls, hands them to the core's commands and
// writes the outcome back into the status label; one operation runs at a time.
class Form1Window : public QWidget
{
    Q_OBJECT

public:
    // Asks the user for a logo text file, starting at the last one chosen (before any choice, at
    // firstLogoFolder(), which may be empty); empty on cancel.
    using LogoFileChooser = std::function<QString(QWidget *parent, const QString &startAt)>;

    explicit Form1Window(QWidget *parent = nullptr);
    ~Form1Window() override;

    Ui::Form1 &form() { return ui; }
    // Every message goes to the status line through here: its line fitted to HELP1, its whole
    // text (with the detail) as HELP1's tooltip.
    void showStatus(const vardeck::StatusMessage &message);
    QString statusText() const { return statusLine->wholeText(); }
    PortPicker *portPicker() const { return portBox; }
    QString logoFilePath() const { return logoPath; }
    void setLogoFileChooser(LogoFileChooser chooser) { chooseLogoFile = std::move(chooser); }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void nameControls();
    void sendSettings();
    void changeMachineNumber();
    void readSerialNumber();
    void writeSerialNumber();
    void downloadLogo();
    void pickLogoFile();
    void showLogoPath();

    // Runs `operation` unless another one is running; `button` (if any) is disabled meanwhile.
    void runExclusive(QPushButton *button, const std::function<void()> &operation);
    // The exchange of one command on the port that COM1 names; the outcome goes to HELP1.
    vardeck::CommandResult exchange(const vardeck::Command &command);
    std::optional<vardeck::PortChoice> chosenPort();
    // The byte in `box`, or nullopt after telling the user what the box, named as a screen
    // reader says it, must hold.
    std::optional<quint8> byteFrom(const QLineEdit *box);

    Ui::Form1 ui;
    attendance::FittedLabel *statusLine = nullptr; // HELP1's fitting and tooltip
    PortPicker *portBox = nullptr;                 // COM1's list of the machine's ports
    vardeck::TerminalLink link;
    QString logoPath;
    QString lastChosenLogo;
    QString logoDialogStart; // before any choice
    LogoFileChooser chooseLogoFile;
    QString logFailureNote; // why the last record was lost, said with the next outcome
    bool busy = false;
    bool closeWhenIdle = false;
};
