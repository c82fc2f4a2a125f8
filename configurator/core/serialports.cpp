/*
 * Lists the machine's serial ports through QSerialPortInfo, sorts them and offers them to a view
 * as a list model. refresh() calls the stored lister inside a model reset; until its first call
 * the list is empty. rowCount(), data() and flags() share one convention: an empty list counts as
 * a single row that carries a notice instead of a port.
 */
#include "serialports.h"

#include <QCollator>
#include <QSerialPortInfo>

#include <algorithm>

namespace vardeck {

namespace {

const QString NoPortRow = QStringLiteral("本机没有找到串口，可以直接输入设备名");

} // namespace

QString SerialPortEntry::label() const
{
    QString text = name;
    if (!description.isEmpty())
        text += QStringLiteral("  ") + description;
    // Equal texts are shown once, so product and maker both "X" give "ttyUSB0  X".
    if (!manufacturer.isEmpty() && manufacturer != description)
        text += QStringLiteral("（%1）").arg(manufacturer);
    return text;
}

QList<SerialPortEntry> machineSerialPorts()
{
    QList<SerialPortEntry> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        ports.append(
            {info.portName(), info.systemLocation(), info.description(), info.manufacturer()});
    QCollator collator;
    collator.setNumericMode(true);
    std::sort(ports.begin(), ports.end(), [&](const SerialPortEntry &a, const SerialPortEntry &b) {
        // The group test must come first; names are compared only within a group.
        if (a.description.isEmpty() != b.description.isEmpty())
            return !a.description.isEmpty();
        return collator.compare(a.name, b.name) < 0;
    });
    return ports;
}

SerialPortModel::SerialPortModel(QObject *parent)
    : QAbstractListModel(parent)
    , listPorts(machineSerialPorts)
{}

void SerialPortModel::refresh()
{
    beginResetModel();
    ports = listPorts();
    endResetModel();
}

int SerialPortModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return ports.isEmpty() ? 1 : int(ports.size());
}

QVariant SerialPortModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // Row 0 passes the check above even with no ports, so this must come before ports is indexed.
    if (ports.isEmpty())
        return role == Qt::DisplayRole ? QVariant(NoPortRow) : QVariant();
    const SerialPortEntry &port = ports[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return port.label();
    case PortNameRole:
        return port.name;
    default:
        return {};
    }
}

Qt::ItemFlags SerialPortModel::flags(const QModelIndex &index) const
{
    if (ports.isEmpty() || !index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace vardeck
