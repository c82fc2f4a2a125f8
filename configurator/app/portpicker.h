#pragma once

#include "serialports.h"

#include <QCompleter>
#include <QObject>

class QAbstractItemView;
class QLineEdit;

// Turns the port box into a box that also offers this machine's serial ports, while it stays a
// text box: anything typed still counts. A click into the box, or ↓, Alt+↓ or F4 in it, opens a
// list below it, wider than the box, of the ports the system lists at that moment with their
// product and maker; choosing one (click, or arrows and Enter) puts its name into the box, and
// typing goes on into the box while the list is open. The box's tooltip is its whole text and
// how to open the list.
class PortPicker : public QObject
{
    Q_OBJECT

public:
    explicit PortPicker(QLineEdit *box);

    void open();
    QAbstractItemView *popup() const;
    vardeck::SerialPortModel *model() { return &ports; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(const QModelIndex &index);
    void updateToolTip();
    int popupWidth() const;

    QLineEdit *box;
    vardeck::SerialPortModel ports;
    QCompleter completer; // after the model, so that it goes first
};
