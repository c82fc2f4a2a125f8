#pragma once

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// The controls under `window`, as the accessibility tree holds them, that a user acts on or
// reads a value from but that a screen reader could only say by their kind: their object names.
inline QStringList unnamedControls(QWidget *window)
{
    static const QList<QAccessible::Role> namedRoles = {
        QAccessible::EditableText, QAccessible::Button,      QAccessible::CheckBox,
        QAccessible::RadioButton,  QAccessible::ProgressBar, QAccessible::List,
        QAccessible::ComboBox,     QAccessible::SpinBox};
    QStringList unnamed;
    QList<QAccessibleInterface *> pending = {QAccessible::queryAccessibleInterface(window)};
    while (!pending.isEmpty()) {
        QAccessibleInterface *node = pending.takeLast();
        if (!node)
            continue;
        if (namedRoles.contains(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << (node->object() ? node->object()->objectName() : QStringLiteral("?"));
        for (int i = 0; i < node->childCount(); ++i)
            pending << node->child(i);
    }
    return unnamed;
}

// The control `name` under `window` is said as `spoken`, in the role `role`.
inline void verifyAccessibleName(QWidget *window, const QString &name, QAccessible::Role role,
                                 const QString &spoken)
{
    auto *widget = window->findChild<QWidget *>(name);
    QVERIFY2(widget, qPrintable(name));
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(node);
    QCOMPARE(node->role(), role);
    QCOMPARE(node->text(QAccessible::Name), spoken);
}

// The context menu that `press` opens: its actions' texts and its place on the screen. It is
// closed again, whether it runs a loop of its own while open or stays open after `press`; no
// actions when none opened.
struct OpenedMenu
{
    QStringList actions;
    QPoint at;
};
inline OpenedMenu menuOpenedBy(const std::function<void()> &press)
{
    OpenedMenu opened;
    const auto takeMenu = [&opened] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (const QAction *action : menu->actions())
            opened.actions << action->text();
        opened.at = menu->pos();
        menu->close();
    };
    QTimer whileOpen;
    whileOpen.setSingleShot(true);
    QObject::connect(&whileOpen, &QTimer::timeout, takeMenu);
    whileOpen.start(0);
    press();
    if (opened.actions.isEmpty())
        takeMenu();
    return opened;
}
