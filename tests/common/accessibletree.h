#pragma once

#include <QAccessible>
#include <QObject>
#include <QStringList>
#include <QWidget>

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
