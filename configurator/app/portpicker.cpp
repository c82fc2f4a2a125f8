#include "portpicker.h"

#include "fittedlabel.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

const QString OpenHint = QStringLiteral("点一下或按 ↓ 键：列出本机的串口");
// Wide enough for a USB adapter's product and maker.
constexpr int MinimumPopupWidth = 240;
constexpr int VisibleRows = 10;

bool opensList(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Down &&
            (key->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier)) == Qt::NoModifier) ||
           (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier);
}

} // namespace

PortPicker::PortPicker(QLineEdit *box)
    : QObject(box)
    , box(box)
{
    completer.setModel(&ports);
    completer.setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer.setCompletionRole(vardeck::SerialPortModel::PortNameRole);
    completer.setMaxVisibleItems(VisibleRows);
    // Attached with setWidget() only, not as the box's completer: the box neither filters the
    // list nor opens it on every key, and a typed text stays as typed.
    completer.setWidget(box);
    connect(&completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            &PortPicker::choose);
    connect(box, &QLineEdit::textChanged, this, &PortPicker::updateToolTip);
    // Typing means the user names the port: the list gets out of the way, so that nothing
    // covers the window and the next click reaches what it is aimed at.
    connect(box, &QLineEdit::textEdited, popup(), &QWidget::hide);
    box->installEventFilter(this);
    // The completer's own filter takes a click beside the open list just to close it. Ours goes
    // first and hands that click on to the control under the pointer; Qt must not replay it too.
    popup()->installEventFilter(this);
    popup()->setAttribute(Qt::WA_NoMouseReplay);
    box->setAccessibleDescription(OpenHint);
    updateToolTip();
}

void PortPicker::open()
{
    // Read afresh every time, so an adapter plugged in after start is there.
    ports.refresh();
    completer.setCompletionPrefix(QString());
    completer.complete(QRect(0, 0, popupWidth(), box->height()));
}

QAbstractItemView *PortPicker::popup() const
{
    return completer.popup();
}

PortPicker::~PortPicker()
{
    // The list goes with the completer, and sends events on its way out.
    box->removeEventFilter(this);
    popup()->removeEventFilter(this);
}

bool PortPicker::eventFilter(QObject *watched, QEvent *event)
{
    QAbstractItemView *list = popup();
    if (watched == list && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (!list->rect().contains(press->position().toPoint())) {
            list->hide();
            passOnClick(*press);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    if (watched == box && !list->isVisible()) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            // After the box has placed its cursor.
            QMetaObject::invokeMethod(this, &PortPicker::open, Qt::QueuedConnection);
        } else if (event->type() == QEvent::KeyPress &&
                   opensList(static_cast<QKeyEvent *>(event))) {
            open();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// The click the closing list took, as the control under the pointer would have had it: a press
// and a release in one, since the pointer's own release may never reach it.
void PortPicker::passOnClick(const QMouseEvent &press)
{
    QWidget *window = box->window();
    const QPoint global = press.globalPosition().toPoint();
    QWidget *target = window->childAt(window->mapFromGlobal(global));
    if (!target)
        return;
    const QPoint local = target->mapFromGlobal(global);
    QMouseEvent down(QEvent::MouseButtonPress, local, global, press.button(), press.buttons(),
                     press.modifiers());
    QCoreApplication::sendEvent(target, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, local, global, press.button(),
                   press.buttons() & ~press.button(), press.modifiers());
    QCoreApplication::sendEvent(target, &up);
}

void PortPicker::choose(const QModelIndex &index)
{
    const QString name = index.data(vardeck::SerialPortModel::PortNameRole).toString();
    if (name.isEmpty())
        return; // the row that says there is no port
    box->setText(name);
    box->setFocus();
}

void PortPicker::updateToolTip()
{
    const QString text = box->text();
    box->setToolTip(Qt::convertFromPlainText(text.isEmpty() ? OpenHint : text + u'\n' + OpenHint));
}

int PortPicker::popupWidth() const
{
    const QAbstractItemView *view = popup();
    int width = view->sizeHintForColumn(0) + 2 * view->frameWidth();
    if (ports.rowCount() > VisibleRows)
        width += view->verticalScrollBar()->sizeHint().width();
    return qMax(width, MinimumPopupWidth);
}
