#pragma once

#include <QByteArray>
#include <QList>

// The lines of a text file as written, without their CR LF or LF ends; the end of the last line
// makes no empty line after it.
inline QList<QByteArray> linesOf(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray &line : lines)
        line.chop(line.endsWith('\r') ? 1 : 0);
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}
