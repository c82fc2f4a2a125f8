#pragma once

#include "serialports.h"

#include <QCompleter>
#include <QObject>

class QAbstractItemView;
class QLineEdit;
class QMouseEvent;

// Turns the port box into a box that also offers this machine's serial ports, while it stays a
// text box: anything typed still counts. A click into the box, or ↓, Alt+↓ or F4 in it, opens a
// list below it, wider than the box, of the ports the system lists at that moment with their
// product and maker; choosing one (click, or arrows and Enter) puts its name into the box, and
// the first key typed goes on into the box and closes the list; a click beside the open list
// closes it and reaches the control it was aimed at. The box's tooltip is its whole text and how
// to open the list.
class PortPicker : public QObject
{
    Q_OBJECT

public:
    explicit PortPicker(QLineEdit *box);
    ~PortPicker() override;

    void open();
    QAbstractItemView *popup() const;
    vardeck::SerialPortModel *model() { return &ports; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void passOnClick(const QMouseEvent &press);
    void choose(const QModelIndex &index);
    void updateToolTip();
    int popupWidth() const;

    QLineEdit *box;
    vardeck::SerialPortModel ports;
    QCompleter completer; // after the model, so that it goes first
};
