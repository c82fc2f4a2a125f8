#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>

// The rows of the error list: the bad records of every run since the window opened, each shown
// as its text, with a tooltip that names its dump, its line and why it failed. The reason is
// worked out only when a tooltip asks for it, so a run with many bad records costs no more.
class BadRecordModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // Adds a run's bad records, with the line that completed each, from `dump` read as
    // `machineType`.
    void append(const QString &dump, qint16 machineType, const QStringList &records,
                const QList<qint64> &lines);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    struct Run
    {
        QString dump;
        qint16 machineType;
        int firstRow;
    };
    struct Row
    {
        QString record;
        qint64 line;
    };
    QString toolTip(int row) const;

    QList<Run> runs; // in the order of their first rows
    QList<Row> rows;
};
