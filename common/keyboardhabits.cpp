#include "keyboardhabits.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QWindow>

namespace attendance {

namespace {

class EnterPressesButtons : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The keypad's Enter comes with the keypad modifier; any other modifier makes a shortcut.
        if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *button = static_cast<QPushButton *>(watched);
        if (!key->isAutoRepeat() && button->isEnabled())
            button->click();
        return true;
    }
};

class TabToSelectedOption : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        auto *reached = static_cast<QRadioButton *>(watched);
        if ((reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) ||
            reached->isChecked() || !reached->autoExclusive())
            return false;
        // The selected button takes the focus on at once; its own focus-in ends here, as it is
        // selected, so this does not recurse.
        if (QRadioButton *selected = selectedSibling(reached))
            selected->setFocus(reason);
        return false;
    }

private:
    // Auto-exclusive buttons form a group with the others of their parent.
    static QRadioButton *selectedSibling(const QRadioButton *button)
    {
        for (QRadioButton *sibling :
             button->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly)) {
            if (sibling != button && sibling->autoExclusive() && sibling->isChecked() &&
                sibling->isEnabled() && sibling->isVisibleTo(button->parentWidget()))
                return sibling;
        }
        return nullptr;
    }
};

} // namespace

void tabToSelectedOptions(QWidget *window)
{
    auto *filter = new TabToSelectedOption(window);
    for (QRadioButton *button : window->findChildren<QRadioButton *>())
        button->installEventFilter(filter);
}

void openContextMenuOnShiftF10(QWidget *window)
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), window);
    QObject::connect(shortcut, &QShortcut::activated, window, [window] {
        // The window's own handling of a context menu asked from the keyboard finds the focused
        // control and the place, just as it does for the Menu key.
        if (QWindow *handle = window->windowHandle()) {
            QContextMenuEvent asked(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
            QCoreApplication::sendEvent(handle, &asked);
        }
    });
}

void pressButtonsOnEnter(QWidget *window)
{
    auto *filter = new EnterPressesButtons(window);
    for (QPushButton *button : window->findChildren<QPushButton *>())
        button->installEventFilter(filter);
}

} // namespace attendance
