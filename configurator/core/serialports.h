#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <functional>

namespace vardeck {

// One serial port of this machine as the system reports it. For a USB adapter the description
// is its product and the manufacturer its maker; a built-in port often has neither.
struct SerialPortEntry
{
    QString name;     // what the port box takes: "ttyUSB0", "COM3"
    QString location; // the device: "/dev/ttyUSB0"
    QString description;
    QString manufacturer;

    // "ttyUSB0  USB-Serial Controller（Prolific）", or the name alone.
    [[nodiscard]] QString label() const;
    friend bool operator==(const SerialPortEntry &, const SerialPortEntry &) = default;
};

// The serial ports this machine lists now, ports with a description (adapters) first, each
// group by name with numbers in numeric order (ttyS2 before ttyS10).
[[nodiscard]] QList<SerialPortEntry> machineSerialPorts();

// The machine's serial ports as a list for the port box's popup, read afresh by refresh().
// Each row shows the entry's label as plain text; PortNameRole holds what goes into the box. With
// no port listed there is one row that says so, which cannot be chosen.
class SerialPortModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int PortNameRole = Qt::UserRole;
    using Lister = std::function<QList<SerialPortEntry>()>;

    explicit SerialPortModel(QObject *parent = nullptr);

    void refresh();
    // Where refresh() takes the ports from; machineSerialPorts() unless a test says otherwise.
    void setLister(Lister lister) { listPorts = std::move(lister); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    Lister listPorts;
    QList<SerialPortEntry> ports;
};

} // namespace vardeck
