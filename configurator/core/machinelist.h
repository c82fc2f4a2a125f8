#pragma once

#include "statusmessage.h"

#include <QList>
#include <QString>

namespace vardeck {

// The machine numbers that a list such as "1-40,45" names: items separated by commas, each a
// number or a range A-B with A not above B, every number read as the machine number box reads
// it (a whole number from 0 to 255, blanks around it allowed). In the order given; a number
// named twice is refused, so that no terminal gets the same command twice by a slip.
struct MachineList
{
    QList<quint8> numbers;
    bool isList = false; // more than a single number was written (a comma or a range)
    QString error;       // why the text names no list; empty when it does
};

[[nodiscard]] MachineList parseMachineList(const QString &text);

// One machine number or a list such as 1-40,45 written exactly: digits, commas and hyphens
// alone, as the command line takes it.
[[nodiscard]] bool isExactMachineList(const QString &text);

} // namespace vardeck
